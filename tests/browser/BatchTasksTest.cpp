// The picture tasks of the batch runner over real files: convert and optimize, colour and
// organize. What they write, what they keep, and how they count.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>
#include "BatchEngine.h"
#include "BrowserTestSupport.h"
#include "ColorOrganizeTasks.h"
#include "ConvertTasks.h"
#include "ExifReader.h"
#include "KQListFile.h"
#include "TestSupport.h"
#include "ZVImage.h"

namespace {

using browsertest::FakeBatchHost;
using testsupport::TempFolder;

// A picture with a gradient and a bright block in the top left, so turns and flips show.
void MakeTestPicture(const std::wstring& path, long width, long height, DWORD type, int quality = 90)
{
    CZVImage image;
    ASSERT_TRUE(image.Create(width, height, 24, type));
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const bool block = x < width / 4 && y >= height * 3 / 4; // rows count upward
            image.SetPixelColor(x, y, block ? RGBQUAD{255, 255, 255, 0}
                                            : RGBQUAD{BYTE(x * 255 / width), BYTE(y * 255 / height), 60, 0});
        }
    image.SetJpegQuality(BYTE(quality));
    ASSERT_TRUE(image.SaveFile(path.c_str(), type));
}

void AddExif(const std::wstring& path, int orientation, const char* dateTime)
{
    ASSERT_TRUE(testsupport::AddExif(path, orientation, dateTime));
}

// An EXIF block as a phone writes one: the orientation, and a GPS directory with the place.
void AddExifWithPlace(const std::wstring& path, int orientation)
{
    std::vector<BYTE> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0};
    tiff.insert(tiff.end(), {0x12, 0x01, 3, 0, 1, 0, 0, 0, BYTE(orientation), 0, 0, 0});
    const BYTE gps = 8 + 2 + 2 * 12 + 4; // the GPS directory follows IFD0
    tiff.insert(tiff.end(), {0x25, 0x88, 4, 0, 1, 0, 0, 0, gps, 0, 0, 0});
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    tiff.insert(tiff.end(), {2, 0});
    tiff.insert(tiff.end(), {0, 0, 1, 0, 4, 0, 0, 0, 2, 3, 0, 0});      // GPSVersionID 2.3
    tiff.insert(tiff.end(), {1, 0, 2, 0, 2, 0, 0, 0, 'N', 0, 0, 0});    // GPSLatitudeRef N
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    std::vector<BYTE> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    segment[2] = BYTE((segment.size() - 2) >> 8);
    segment[3] = BYTE(segment.size() - 2);
    std::vector<BYTE> jpeg = testsupport::ReadBytes(path);
    ASSERT_GT(jpeg.size(), 2u);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    ASSERT_TRUE(testsupport::WriteBytes(path, jpeg));
}

uint64_t CreationTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (uint64_t(data.ftCreationTime.dwHighDateTime) << 32) | data.ftCreationTime.dwLowDateTime;
}

// Gives the file a creation time years back; that time, or 0 when the file system does not
// keep it (Wine on a Linux folder keeps none that is set).
uint64_t MakeOld(const std::wstring& path)
{
    SYSTEMTIME day = {2016, 3, 0, 9, 8, 0, 0, 0};
    FILETIME old = {};
    SystemTimeToFileTime(&day, &old);
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    SetFileTime(h, &old, nullptr, nullptr);
    CloseHandle(h);
    const uint64_t wanted = (uint64_t(old.dwHighDateTime) << 32) | old.dwLowDateTime;
    return CreationTime(path) == wanted ? wanted : 0;
}

// The compressed picture: from the start of the scan to the end of the file.
std::vector<BYTE> ScanOf(const std::vector<BYTE>& jpeg)
{
    static const BYTE sos[] = {0xFF, 0xDA};
    return std::vector<BYTE>(std::search(jpeg.begin(), jpeg.end(), std::begin(sos), std::end(sos)), jpeg.end());
}

bool CarriesExif(const std::vector<BYTE>& file)
{
    static const BYTE mark[] = {'E', 'x', 'i', 'f', 0, 0};
    return std::search(file.begin(), file.end(), std::begin(mark), std::end(mark)) != file.end();
}

struct Loaded {
    bool ok = false;
    long width = 0, height = 0;
};
Loaded LoadPicture(const std::wstring& path)
{
    CZVImage image;
    Loaded loaded;
    loaded.ok = image.LoadFile(path.c_str());
    loaded.width = long(image.GetWidth());
    loaded.height = long(image.GetHeight());
    return loaded;
}

// The mean difference per channel of two pictures of one size; 255 when the sizes differ.
double MeanDifference(const CxImage& a, const CxImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return 255;
    double sum = 0;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y);
            const RGBQUAD q = b.GetPixelColor(x, y);
            sum += std::abs(p.rgbRed - q.rgbRed) + std::abs(p.rgbGreen - q.rgbGreen) + std::abs(p.rgbBlue - q.rgbBlue);
        }
    return sum / (3.0 * a.GetWidth() * a.GetHeight());
}

class BatchPictureTasks : public ::testing::Test {
protected:
    TempFolder m_folder;
    FakeBatchHost m_host;
    CBatchEngine m_engine{m_host};

    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryW(m_folder.At(L"in").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(m_folder.At(L"in\\sub").c_str(), nullptr));
        m_engine.m_outputFolder = m_folder.At(L"out");
        m_engine.m_quality = 0;
        m_engine.m_limitSize = false;
    }
    std::wstring In() const { return m_folder.At(L"in"); }
    BatchItemResult Convert(const std::wstring& relative)
    {
        return ConvertImages(m_engine, In(), 0, m_folder.At(relative).c_str());
    }
};

TEST_F(BatchPictureTasks, ConvertMirrorsSubFoldersAndNeverReplacesAnotherFile)
{
    MakeTestPicture(m_folder.At(L"in\\sub\\title.jpg"), 64, 48, CXIMAGE_FORMAT_JPG);
    m_engine.m_outputType = 1; // WebP
    m_engine.m_limitSize = true;
    m_engine.m_maxWidth = m_engine.m_maxHeight = 32;
    const std::vector<BYTE> source = testsupport::ReadBytes(m_folder.At(L"in\\sub\\title.jpg"));

    ASSERT_EQ(BATCH_ITEM_DONE, Convert(L"in\\sub\\title.jpg").result);
    const Loaded first = LoadPicture(m_folder.At(L"out\\sub\\title.webp"));
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(32, first.width);
    EXPECT_EQ(24, first.height);
    // A second run into the same folder keeps the first one's file.
    const std::vector<BYTE> firstBytes = testsupport::ReadBytes(m_folder.At(L"out\\sub\\title.webp"));
    ASSERT_EQ(BATCH_ITEM_DONE, Convert(L"in\\sub\\title.jpg").result);
    EXPECT_EQ((std::vector<std::wstring>{L"title.webp", L"title~1.webp"}), m_folder.List(L"out\\sub"));
    EXPECT_EQ(firstBytes, testsupport::ReadBytes(m_folder.At(L"out\\sub\\title.webp")));
    EXPECT_EQ(source, testsupport::ReadBytes(m_folder.At(L"in\\sub\\title.jpg")));
    EXPECT_EQ(2, m_engine.m_optimizedCount);
    EXPECT_EQ(2 * source.size(), m_engine.m_sizeBefore);

    EXPECT_EQ(BATCH_ITEM_DONE, ConvertImages(m_engine, In(), -1, nullptr).result);
    EXPECT_EQ(std::vector<std::wstring>{L"reload 1 " + In()}, m_host.EventsStartingWith(L"reload"));
}

TEST_F(BatchPictureTasks, OverwriteReplacesTheSameTypeAndKeepsTheSourceForAnother)
{
    MakeTestPicture(m_folder.At(L"in\\a.jpg"), 64, 48, CXIMAGE_FORMAT_JPG);
    MakeTestPicture(m_folder.At(L"in\\b.jpg"), 64, 48, CXIMAGE_FORMAT_JPG);
    ASSERT_TRUE(TempFolder::Put(m_folder.At(L"in\\b.png"), "someone else's"));
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_limitSize = true;
    m_engine.m_maxWidth = m_engine.m_maxHeight = 16;

    MakeTestPicture(m_folder.At(L"in\\c.JPEG"), 64, 48, CXIMAGE_FORMAT_JPG);
    uint64_t sizes = 0;
    for (const wchar_t* name : {L"in\\a.jpg", L"in\\b.jpg", L"in\\c.JPEG"})
        sizes += testsupport::ReadBytes(m_folder.At(name)).size();
    for (const wchar_t* name : {L"a.jpg", L"c.JPEG"}) {
        ASSERT_EQ(BATCH_ITEM_DONE, Convert(std::wstring(L"in\\") + name).result) << name;
        EXPECT_EQ(16, LoadPicture(m_folder.At(std::wstring(L"in\\") + name)).width) << name;
    }

    m_engine.m_outputType = 2; // PNG beside the JPEG; the other b.png survives
    ASSERT_EQ(BATCH_ITEM_DONE, Convert(L"in\\b.jpg").result);
    EXPECT_EQ(64, LoadPicture(m_folder.At(L"in\\b.jpg")).width);
    EXPECT_EQ("someone else's", TempFolder::Get(m_folder.At(L"in\\b.png")));
    EXPECT_EQ(16, LoadPicture(m_folder.At(L"in\\b~1.png")).width);
    EXPECT_EQ((std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"b.png", L"b~1.png", L"c.JPEG", L"sub"}), m_folder.List(L"in"));
    EXPECT_EQ(3, m_engine.m_optimizedCount);
    // Measured before the rewrite replaced them.
    EXPECT_EQ(sizes, m_engine.m_sizeBefore);
    uint64_t written = 0;
    for (const wchar_t* name : {L"in\\a.jpg", L"in\\b~1.png", L"in\\c.JPEG"})
        written += testsupport::ReadBytes(m_folder.At(name)).size();
    EXPECT_EQ(written, m_engine.m_sizeAfter);

    // Optimize in place never grows a picture: a quality-40 JPEG re-encoded at 95 would come out
    // larger, so it stays byte for byte and counts at its own size; a test run counts it alike.
    // A quality-100 one re-encoded at 60 is replaced by the smaller file. In place is wherever
    // the target is the picture: overwriting, or an output folder that is the folder shown, for
    // a picture in it or in a sub-folder of it.
    struct Case {
        const wchar_t* name;
        int sourceQuality, chosen;
        bool replaced;
    };
    struct Placement {
        int overwrite;
        const wchar_t* folder;
    };
    m_engine.m_outputType = 0;
    m_engine.m_limitSize = false;
    for (const Placement& where : {Placement{1, L"in\\"}, Placement{0, L"in\\"}, Placement{0, L"in\\sub\\"}})
        for (const Case& c : {Case{L"low.jpg", 40, 95, false}, Case{L"high.jpg", 100, 60, true}}) {
            m_engine.m_overwriteOriginal = where.overwrite;
            m_engine.m_outputFolder = where.overwrite ? m_folder.At(L"out") : In();
            const std::wstring path = m_folder.At(std::wstring(where.folder) + c.name);
            MakeTestPicture(path, 300, 200, CXIMAGE_FORMAT_JPG, c.sourceQuality);
            const std::vector<BYTE> before = testsupport::ReadBytes(path);
            m_engine.m_quality = c.chosen;
            for (const bool test : {true, false}) {
                SCOPED_TRACE(std::string(test ? "test " : "run ") + (c.replaced ? "high " : "low ") +
                             (where.overwrite ? "overwriting" : "into the folder shown") + " " +
                             std::string(where.folder, where.folder + wcslen(where.folder)));
                m_engine.m_testOnly = test;
                m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;
                m_engine.m_optimizedCount = 0;
                const BatchItemResult result = OptimizeImages(m_engine, In(), 0, path.c_str());
                ASSERT_EQ(BATCH_ITEM_DONE, result.result);
                EXPECT_EQ(!test && c.replaced, result.changed);
                const std::vector<BYTE> after = testsupport::ReadBytes(path);
                EXPECT_EQ(1, m_engine.m_optimizedCount);
                EXPECT_EQ(before.size(), m_engine.m_sizeBefore);
                if (test || !c.replaced)
                    EXPECT_EQ(before, after);
                if (c.replaced) {
                    EXPECT_LT(m_engine.m_sizeAfter + before.size() / 100, before.size());
                    if (!test)
                        EXPECT_EQ(after.size(), m_engine.m_sizeAfter);
                } else {
                    EXPECT_EQ(before.size(), m_engine.m_sizeAfter);
                }
            }
        }
    EXPECT_EQ((std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"b.png", L"b~1.png", L"c.JPEG", L"high.jpg", L"low.jpg",
                                         L"sub"}),
              m_folder.List(L"in"));
    EXPECT_EQ((std::vector<std::wstring>{L"high.jpg", L"low.jpg"}), m_folder.List(L"in\\sub"));
}

TEST_F(BatchPictureTasks, FailuresAreReportedAndNotCounted)
{
    MakeTestPicture(m_folder.At(L"in\\locked.jpg"), 64, 48, CXIMAGE_FORMAT_JPG);
    ASSERT_TRUE(SetFileAttributesW(m_folder.At(L"in\\locked.jpg").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(TempFolder::Put(m_folder.At(L"in\\text.jpg"), "not a picture"));
    const std::vector<BYTE> locked = testsupport::ReadBytes(m_folder.At(L"in\\locked.jpg"));
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_limitSize = true;
    m_engine.m_maxWidth = m_engine.m_maxHeight = 16;

    for (const wchar_t* name : {L"in\\locked.jpg", L"in\\text.jpg"}) {
        const BatchItemResult result = Convert(name);
        EXPECT_EQ(BATCH_ITEM_FAILED, result.result) << name;
        EXPECT_FALSE(result.reason.empty()) << name;
    }
    // Optimize measures beside a read-only picture and is refused its place as well.
    const BatchItemResult optimized = OptimizeImages(m_engine, In(), 0, m_folder.At(L"in\\locked.jpg").c_str());
    EXPECT_EQ(BATCH_ITEM_FAILED, optimized.result);
    m_engine.m_optimizedCount = 0;
    m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;
    EXPECT_EQ(locked, testsupport::ReadBytes(m_folder.At(L"in\\locked.jpg")));
    EXPECT_EQ(0, m_engine.m_optimizedCount);
    EXPECT_EQ(0u, m_engine.m_sizeBefore);
    EXPECT_EQ(0u, m_engine.m_sizeAfter);
    EXPECT_EQ((std::vector<std::wstring>{L"locked.jpg", L"sub", L"text.jpg"}), m_folder.List(L"in"));
    SetFileAttributesW(m_folder.At(L"in\\locked.jpg").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BatchPictureTasks, OptimizeTestModeMeasuresAndChangesNothing)
{
    MakeTestPicture(m_folder.At(L"in\\a.jpg"), 300, 200, CXIMAGE_FORMAT_JPG, 100);
    MakeTestPicture(m_folder.At(L"in\\sub\\b.png"), 120, 90, CXIMAGE_FORMAT_PNG);
    const std::vector<BYTE> a = testsupport::ReadBytes(m_folder.At(L"in\\a.jpg"));
    const std::vector<BYTE> b = testsupport::ReadBytes(m_folder.At(L"in\\sub\\b.png"));
    m_engine.m_testOnly = true;
    for (const wchar_t* name : {L"in\\a.jpg", L"in\\sub\\b.png"}) {
        m_engine.m_deselectDone = true;
        EXPECT_EQ(BATCH_ITEM_DONE, OptimizeImages(m_engine, In(), 0, m_folder.At(name).c_str()).result) << name;
        EXPECT_FALSE(m_engine.m_deselectDone) << name;
    }
    EXPECT_EQ(BATCH_ITEM_DONE, OptimizeImages(m_engine, In(), -1, nullptr).result);
    EXPECT_EQ(a, testsupport::ReadBytes(m_folder.At(L"in\\a.jpg")));
    EXPECT_EQ(b, testsupport::ReadBytes(m_folder.At(L"in\\sub\\b.png")));
    EXPECT_EQ((std::vector<std::wstring>{L"a.jpg", L"sub"}), m_folder.List(L"in"));
    EXPECT_EQ(std::vector<std::wstring>{L"b.png"}, m_folder.List(L"in\\sub"));
    EXPECT_EQ(2, m_engine.m_optimizedCount);
    EXPECT_EQ(a.size() + b.size(), m_engine.m_sizeBefore);
    EXPECT_GT(m_engine.m_sizeAfter, 0u);
    EXPECT_TRUE(m_host.EventsStartingWith(L"reload").empty());
}

TEST_F(BatchPictureTasks, RemovingExifTurnsAPortraitUpright)
{
    // Stored 40 x 20 with orientation 6: shown as a 20 x 40 portrait.
    MakeTestPicture(m_folder.At(L"in\\portrait.jpg"), 40, 20, CXIMAGE_FORMAT_JPG);
    AddExif(m_folder.At(L"in\\portrait.jpg"), 6, nullptr);
    CZVImage upright;
    ASSERT_TRUE(upright.LoadFile(m_folder.At(L"in\\portrait.jpg").c_str()));
    ASSERT_TRUE(upright.RotateExif());
    ASSERT_EQ(20u, upright.GetWidth());
    // What a viewer shows of a written picture: turned by whatever orientation is left, if any.
    const auto expectUpright = [](const std::wstring& path, const CxImage& shown, double tolerance) {
        CZVImage written;
        ASSERT_TRUE(written.LoadFile(path.c_str()));
        ASSERT_TRUE(written.RotateExif());
        EXPECT_EQ(shown.GetWidth(), written.GetWidth());
        EXPECT_EQ(shown.GetHeight(), written.GetHeight());
        EXPECT_LT(MeanDifference(shown, written), tolerance);
    };

    // Converted without "Remove EXIF Data", into types with and without EXIF, under a
    // landscape limit that the portrait's stored sides would fit: upright and within the box.
    CZVImage limited;
    ASSERT_TRUE(limited.Copy(upright));
    ASSERT_TRUE(limited.ResampleInFrame(40, 20));
    ASSERT_EQ(10u, limited.GetWidth());
    m_engine.m_limitSize = true;
    m_engine.m_maxWidth = 40;
    m_engine.m_maxHeight = 20;
    struct Type {
        int index;
        const wchar_t* written;
        double tolerance; // GIF's palette takes its toll
    };
    for (const Type& type : {Type{3, L"out\\portrait.bmp", 10}, Type{4, L"out\\portrait.gif", 24},
                             Type{0, L"out\\portrait.jpg", 10}}) {
        SCOPED_TRACE(std::string(type.written, type.written + wcslen(type.written)));
        m_engine.m_outputType = type.index;
        ASSERT_EQ(BATCH_ITEM_DONE, Convert(L"in\\portrait.jpg").result);
        expectUpright(m_folder.At(type.written), limited, type.tolerance);
    }

    m_engine.m_limitSize = false;
    m_engine.m_outputType = 0;
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_removeExif = true;
    ASSERT_EQ(BATCH_ITEM_DONE, OptimizeImages(m_engine, In(), 0, m_folder.At(L"in\\portrait.jpg").c_str()).result);
    expectUpright(m_folder.At(L"in\\portrait.jpg"), upright, 8.0);
}

TEST_F(BatchPictureTasks, RemovingExifIsDoneWheneverTheOriginalWouldStay)
{
    // A phone photo at modest quality: re-encoded at the automatic quality, capped at its own,
    // it comes out hardly smaller, so an optimize in place would keep it as it is. With "Remove
    // EXIF Data" it never keeps its EXIF and its place: upright, loadable, without the block.
    // Without the removal, and no smaller file to be had, it is left as it was, and the result
    // says so for the report.
    struct Placement {
        int overwrite;
        const wchar_t* folder;
    };
    // Removing at the automatic quality, capped at the photo's own, or at a quality above it,
    // whose re-encode would be larger; keeping at that quality.
    struct Choice {
        bool remove;
        int quality;
    };
    m_engine.m_quality = 0;
    m_engine.m_outputType = 0;
    for (const Placement& where : {Placement{1, L"in\\"}, Placement{0, L"in\\"}, Placement{0, L"in\\sub\\"}})
        for (const int orientation : {1, 6})
            for (const Choice choice : {Choice{true, 0}, Choice{true, 95}, Choice{false, 95}})
                for (const bool test : {true, false}) {
                    const bool remove = choice.remove;
                    SCOPED_TRACE(std::string(where.overwrite ? "overwriting " : "into the folder shown ") +
                                 std::string(where.folder, where.folder + wcslen(where.folder)) + " orientation " +
                                 std::to_string(orientation) + (remove ? " removing" : " keeping") + " quality " +
                                 std::to_string(choice.quality) + (test ? " test" : " run"));
                    m_engine.m_overwriteOriginal = where.overwrite;
                    m_engine.m_outputFolder = where.overwrite ? m_folder.At(L"out") : In();
                    m_engine.m_removeExif = remove;
                    // Kept: a quality above the photo's own makes a larger file, left alone.
                    m_engine.m_quality = choice.quality;
                    m_engine.m_testOnly = test;
                    m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;
                    m_engine.m_optimizedCount = 0;
                    const std::wstring path = m_folder.At(std::wstring(where.folder) + L"phone.jpg");
                    MakeTestPicture(path, 300, 200, CXIMAGE_FORMAT_JPG, 40);
                    AddExifWithPlace(path, orientation);
                    const std::vector<BYTE> before = testsupport::ReadBytes(path);
                    CZVImage shown;
                    ASSERT_TRUE(shown.LoadFile(path.c_str()));
                    ASSERT_TRUE(shown.RotateExif());

                    const BatchItemResult result = OptimizeImages(m_engine, In(), 0, path.c_str());
                    ASSERT_EQ(BATCH_ITEM_DONE, result.result);
                    EXPECT_EQ(1, m_engine.m_optimizedCount);
                    EXPECT_EQ(before.size(), m_engine.m_sizeBefore);
                    const std::vector<BYTE> after = testsupport::ReadBytes(path);
                    if (test) {
                        EXPECT_FALSE(result.changed);
                        EXPECT_EQ(before, after);
                        // Measured as the run would write it: without the block, losslessly
                        // when the photo is upright already, else re-encoded upright.
                        if (remove)
                            EXPECT_LT(m_engine.m_sizeAfter, before.size());
                        else
                            EXPECT_EQ(before.size(), m_engine.m_sizeAfter);
                    } else if (remove) {
                        EXPECT_TRUE(result.changed);
                        // Never larger, and never a second lossy encoding: the photo's own
                        // picture, with no EXIF but, for one stored on its side, the tag that
                        // turns it upright.
                        // The smaller of the two: a re-encode above the photo's quality is not.
                        EXPECT_LT(after.size(), before.size());
                        if (choice.quality > 40)
                            EXPECT_EQ(ScanOf(before), ScanOf(after));
                        const std::vector<BYTE> block = testsupport::ExifBlockOf(after);
                        if (orientation == 1 || block.empty()) {
                            EXPECT_FALSE(CarriesExif(after));
                        } else {
                            CX_IMAGE_EXIFINFO info;
                            ASSERT_TRUE(zvimage::ParseExif(block.data(), block.size(), info));
                            EXPECT_EQ(orientation, info.Orientation);
                            EXPECT_EQ(26u, block.size()) << "the orientation alone";
                        }
                        EXPECT_EQ(after.size(), m_engine.m_sizeAfter);
                        CZVImage written;
                        ASSERT_TRUE(written.LoadFile(path.c_str()));
                        ASSERT_TRUE(written.RotateExif());
                        EXPECT_EQ(shown.GetWidth(), written.GetWidth());
                        EXPECT_EQ(shown.GetHeight(), written.GetHeight());
                        EXPECT_LT(MeanDifference(shown, written), 8.0);
                    } else {
                        // Left as it was: told, never a silent count.
                        EXPECT_FALSE(result.changed);
                        EXPECT_FALSE(result.reason.empty());
                        EXPECT_EQ(before, after);
                    }
                    ASSERT_TRUE(DeleteFileW(path.c_str()));
                }
}

// The chunks of a WebP file, by name, in their order.
std::vector<std::pair<std::string, std::vector<BYTE>>> WebpChunks(const std::vector<BYTE>& webp)
{
    std::vector<std::pair<std::string, std::vector<BYTE>>> chunks;
    for (size_t pos = 12; pos + 8 <= webp.size();) {
        const size_t size = size_t(webp[pos + 4] | webp[pos + 5] << 8 | webp[pos + 6] << 16 | webp[pos + 7] << 24);
        if (pos + 8 + size > webp.size())
            break;
        chunks.emplace_back(std::string(webp.begin() + long(pos), webp.begin() + long(pos + 4)),
                            std::vector<BYTE>(webp.begin() + long(pos + 8), webp.begin() + long(pos + 8 + size)));
        pos += 8 + size + (size & 1);
    }
    return chunks;
}

TEST_F(BatchPictureTasks, RemovingExifFromAWebpKeepsItsOwnPicture)
{
    // A phone photo kept as WebP, optimized in place with "Remove EXIF Data" at a quality whose
    // re-encode would be larger: the file keeps its own compressed picture byte for byte and
    // loses the EXIF chunk with the place in it; one stored on its side keeps the tag alone.
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_outputType = 1;
    m_engine.m_removeExif = true;
    m_engine.m_quality = 95;
    m_engine.m_limitSize = false;
    m_engine.m_testOnly = false;
    for (const int orientation : {1, 6}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;
        const std::wstring jpeg = m_folder.At(L"in\\phone.jpg"), path = m_folder.At(L"in\\phone.webp");
        MakeTestPicture(jpeg, 300, 200, CXIMAGE_FORMAT_JPG, 90);
        AddExifWithPlace(jpeg, orientation);
        {
            CZVImage photo;
            ASSERT_TRUE(photo.LoadFile(jpeg.c_str()));
            photo.SetJpegQuality(40);
            ASSERT_TRUE(photo.SaveFile(path.c_str(), CXIMAGE_FORMAT_WEBP));
        }
        ASSERT_TRUE(DeleteFileW(jpeg.c_str()));
        const auto before = WebpChunks(testsupport::ReadBytes(path));
        const auto picture = [](const std::vector<std::pair<std::string, std::vector<BYTE>>>& chunks) {
            for (const auto& chunk : chunks)
                if (chunk.first == "VP8 " || chunk.first == "VP8L")
                    return chunk.second;
            return std::vector<BYTE>();
        };
        const auto exifOf = [](const std::vector<std::pair<std::string, std::vector<BYTE>>>& chunks) {
            for (const auto& chunk : chunks)
                if (chunk.first == "EXIF")
                    return chunk.second;
            return std::vector<BYTE>();
        };
        ASSERT_FALSE(exifOf(before).empty());
        ASSERT_FALSE(picture(before).empty());
        CZVImage shown;
        ASSERT_TRUE(shown.LoadFile(path.c_str()));
        ASSERT_TRUE(shown.RotateExif());

        const BatchItemResult result = OptimizeImages(m_engine, In(), 0, path.c_str());
        ASSERT_EQ(BATCH_ITEM_DONE, result.result);
        EXPECT_TRUE(result.changed);
        const std::vector<BYTE> written = testsupport::ReadBytes(path);
        const auto after = WebpChunks(written);
        EXPECT_EQ(picture(before), picture(after)) << "the picture was encoded again";
        const std::vector<BYTE> block = exifOf(after);
        if (orientation == 1) {
            EXPECT_TRUE(block.empty());
        } else {
            CX_IMAGE_EXIFINFO info;
            ASSERT_TRUE(zvimage::ParseExif(block.data(), block.size(), info));
            EXPECT_EQ(orientation, info.Orientation);
            EXPECT_EQ(26u, block.size()) << "the orientation alone";
        }
        EXPECT_EQ(written.size(), m_engine.m_sizeAfter);
        CZVImage back;
        ASSERT_TRUE(back.LoadFile(path.c_str()));
        ASSERT_TRUE(back.RotateExif());
        EXPECT_EQ(shown.GetWidth(), back.GetWidth());
        EXPECT_EQ(shown.GetHeight(), back.GetHeight());
        EXPECT_LT(MeanDifference(shown, back), 1.0);
        ASSERT_TRUE(DeleteFileW(path.c_str()));
    }
}

// Which file an optimize in place leaves: a new encoding must save one part in a hundred of
// the file it would replace, with "Remove EXIF Data" or without it; the original without its
// EXIF, where there is one to be had, is the file it must beat.
TEST(OptimizedFileChoice, ANewEncodingReplacesOnlyWhatItClearlyBeats)
{
    struct Row {
        uint64_t original, stripped, reencoded;
        bool mustStrip;
        OptimizedFile kept;
    } const rows[] = {
        {10000, 0, 9900, false, OptimizedFile::Original}, // one part in a hundred exactly
        {10000, 0, 9899, false, OptimizedFile::Reencoded},
        {10000, 0, 12000, false, OptimizedFile::Original},
        {10000, 9000, 8999, true, OptimizedFile::Stripped}, // a byte smaller than the stripped original
        {10000, 9000, 8910, true, OptimizedFile::Stripped},
        {10000, 9000, 8909, true, OptimizedFile::Reencoded},
        {10000, 9000, 9500, true, OptimizedFile::Stripped},
        {10000, 0, 12000, true, OptimizedFile::Original}, // no lossless way: never a larger file
        {10000, 0, 9999, true, OptimizedFile::Original},
        {10000, 0, 5000, true, OptimizedFile::Reencoded},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.kept, ChooseOptimizedFile(row.original, row.stripped, row.reencoded, row.mustStrip))
            << row.original << " " << row.stripped << " " << row.reencoded << " " << row.mustStrip;
}

// A JPEG whose segments cannot be walked (a stray byte between two of them, which decoders pass
// over) has no lossless way to lose its EXIF: "Remove EXIF Data" re-encodes it only into a file
// clearly smaller; otherwise it stays byte for byte, and the result says why.
TEST_F(BatchPictureTasks, AnExifThatOnlyANewEncodingRemovesGoesOnlyWithASmallerFile)
{
    struct Case {
        const char* what;
        int quality;
        bool limit;
        bool replaced;
    } const cases[] = {
        {"a re-encode above the photo's quality", 95, false, false},
        {"a re-encode resized into a small box", 60, true, true},
    };
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_outputType = 0;
    m_engine.m_removeExif = true;
    m_engine.m_maxWidth = m_engine.m_maxHeight = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = m_folder.At(L"in\\stray.jpg");
        MakeTestPicture(path, 300, 200, CXIMAGE_FORMAT_JPG, 40);
        AddExifWithPlace(path, 1);
        std::vector<BYTE> bytes = testsupport::ReadBytes(path);
        ASSERT_EQ(0xE1, bytes[3]);
        bytes.insert(bytes.begin() + 4 + ((bytes[4] << 8) | bytes[5]), BYTE(0));
        ASSERT_TRUE(testsupport::WriteBytes(path, bytes));
        CZVImage loaded;
        ASSERT_TRUE(loaded.LoadFile(path.c_str()));
        ASSERT_TRUE(loaded.GetExifInfo()->IsExif);
        m_engine.m_quality = c.quality;
        m_engine.m_limitSize = c.limit;
        m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;

        const BatchItemResult result = OptimizeImages(m_engine, In(), 0, path.c_str());
        ASSERT_EQ(BATCH_ITEM_DONE, result.result);
        EXPECT_EQ(c.replaced, result.changed);
        const std::vector<BYTE> after = testsupport::ReadBytes(path);
        if (c.replaced) {
            EXPECT_LT(after.size(), bytes.size());
            EXPECT_FALSE(CarriesExif(after));
        } else {
            EXPECT_EQ(bytes, after);
            EXPECT_EQ(L"Left as it was, with its EXIF data: only a new encoding could take it away, and it would "
                      L"not be smaller",
                      result.reason);
            EXPECT_EQ(bytes.size(), m_engine.m_sizeAfter);
        }
        ASSERT_TRUE(DeleteFileW(path.c_str()));
    }
}

// Optimize over the originals with JPG chosen, on a WebP: the JPG can only go beside the WebP,
// which stays. The run says what it wrote, and counts nothing as made smaller; a test says what
// the run would write and writes nothing.
TEST_F(BatchPictureTasks, OptimizingOverAPictureOfAnotherTypeSaysWhatItWroteBesideIt)
{
    const std::wstring webp = m_folder.At(L"in\\photo.webp");
    MakeTestPicture(webp, 300, 200, CXIMAGE_FORMAT_WEBP);
    const std::vector<BYTE> before = testsupport::ReadBytes(webp);
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_outputType = 0;
    for (const bool test : {true, false}) {
        SCOPED_TRACE(test ? "test" : "run");
        m_engine.m_testOnly = test;
        m_engine.m_optimizedCount = 0;
        m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;
        const BatchItemResult result = OptimizeImages(m_engine, In(), 0, webp.c_str());
        ASSERT_EQ(BATCH_ITEM_DONE, result.result);
        EXPECT_EQ(!test, result.changed);
        EXPECT_EQ(test ? L"Would be written as photo.jpg beside the original, which would stay as it was"
                       : L"Written as photo.jpg beside the original, which stays as it was",
                  result.reason);
        EXPECT_EQ(0, m_engine.m_optimizedCount);
        EXPECT_EQ(0u, m_engine.m_sizeBefore);
        EXPECT_EQ(0u, m_engine.m_sizeAfter);
        EXPECT_EQ(before, testsupport::ReadBytes(webp));
        EXPECT_EQ((test ? std::vector<std::wstring>{L"photo.webp", L"sub"}
                        : std::vector<std::wstring>{L"photo.jpg", L"photo.webp", L"sub"}),
                  m_folder.List(L"in"));
    }
    EXPECT_TRUE(LoadPicture(m_folder.At(L"in\\photo.jpg")).ok);
}

TEST_F(BatchPictureTasks, AWrittenPictureStatesItsOwnSizeInItsExif)
{
    // A camera photo 300 x 200 says so in its EXIF, in IFD0 and in the EXIF directory, in
    // whatever number type its writer chose; every run that writes it at another size, or
    // turned upright, with its EXIF kept, says the size written in each of them.
    struct Case {
        const char* what;
        int orientation;
        int overwrite;
        bool optimize;
        int type; // 0 JPG, 1 WebP, 2 PNG
        bool limit;
        WORD sideType; // 3 SHORT, 4 LONG, 8 SSHORT, 9 SLONG
    };
    const Case cases[] = {
        {"convert resized into the folder, JPG", 1, 0, false, 0, true, 3},
        {"convert resized into the folder, WebP", 1, 0, false, 1, true, 3},
        {"convert resized into the folder, PNG", 1, 0, false, 2, true, 3},
        {"convert resized over the original", 1, 1, false, 0, true, 3},
        {"convert turned upright, full size", 6, 0, false, 0, false, 3},
        {"convert turned upright and resized", 6, 0, false, 0, true, 3},
        {"optimize resized into the folder", 1, 0, true, 0, true, 3},
        {"optimize resized over the original", 6, 1, true, 0, true, 3},
        {"convert resized, sides stored as LONG", 1, 0, false, 0, true, 4},
        {"convert resized, sides stored as SSHORT", 1, 0, false, 0, true, 8},
        {"convert resized, sides stored as SLONG", 1, 0, false, 0, true, 9},
        {"convert turned upright, sides stored as SLONG", 6, 0, false, 0, false, 9},
        {"convert resized as WebP, sides stored as SLONG", 1, 0, false, 1, true, 9},
        {"optimize resized over the original, sides stored as SLONG", 1, 1, true, 0, true, 9},
    };
    const wchar_t* extensions[] = {L"jpg", L"webp", L"png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = m_folder.At(L"in\\camera.jpg");
        MakeTestPicture(path, 300, 200, CXIMAGE_FORMAT_JPG, 100);
        ASSERT_TRUE(testsupport::AddExifBlock(path, testsupport::ExifBlockWithSides(c.orientation, 300, 200, c.sideType)));
        m_engine.m_overwriteOriginal = c.overwrite;
        m_engine.m_outputFolder = m_folder.At(L"out");
        m_engine.m_outputType = c.type;
        m_engine.m_limitSize = c.limit;
        m_engine.m_maxWidth = m_engine.m_maxHeight = 120;
        m_engine.m_quality = 60;
        m_engine.m_removeExif = false;
        m_engine.m_testOnly = false;
        const BatchItemResult result = c.optimize ? OptimizeImages(m_engine, In(), 0, path.c_str()) : Convert(L"in\\camera.jpg");
        ASSERT_EQ(BATCH_ITEM_DONE, result.result);
        ASSERT_TRUE(result.changed);
        const std::wstring written = c.overwrite ? path : m_folder.At(std::wstring(L"out\\camera.") + extensions[c.type]);
        CZVImage image;
        ASSERT_TRUE(image.LoadFile(written.c_str()));
        const CX_IMAGE_EXIFINFO* exif = image.GetExifInfo();
        ASSERT_TRUE(exif->IsExif);
        EXPECT_EQ(1, exif->Orientation);
        EXPECT_EQ(long(image.GetWidth()), exif->Width);
        EXPECT_EQ(long(image.GetHeight()), exif->Height);
        if (c.type == 0) {
            const testsupport::ExifSides sides = testsupport::ExifSidesOf(testsupport::ExifBlockOf(testsupport::ReadBytes(written)));
            EXPECT_EQ(long(image.GetWidth()), sides.imageWidth);
            EXPECT_EQ(long(image.GetHeight()), sides.imageLength);
            EXPECT_EQ(long(image.GetWidth()), sides.pixelX);
            EXPECT_EQ(long(image.GetHeight()), sides.pixelY);
        }
        // Upright: a landscape 300 x 200, or a portrait 200 x 300; in the 120 box 120 x 80 or 80 x 120.
        const bool portrait = c.orientation == 6;
        EXPECT_EQ(c.limit ? (portrait ? 80u : 120u) : (portrait ? 200u : 300u), image.GetWidth());
        ASSERT_TRUE(DeleteFileW(written.c_str()));
        DeleteFileW(path.c_str());
    }
}

TEST_F(BatchPictureTasks, APictureRewrittenInPlaceKeepsTheDayItWasCreated)
{
    // Convert over the original, Optimize over it (replaced or measured and kept) and Colour
    // all keep the file's creation time: Organize by date and the list read the day from it.
    struct Case {
        const char* what;
        const wchar_t* name;
        DWORD type;
        int run; // 0 convert, 1 optimize, 2 colour
    };
    const Case cases[] = {
        {"convert over a JPEG", L"in\\a.jpg", CXIMAGE_FORMAT_JPG, 0},
        {"convert over a PNG", L"in\\a.png", CXIMAGE_FORMAT_PNG, 0},
        {"optimize over a JPEG", L"in\\b.jpg", CXIMAGE_FORMAT_JPG, 1},
        {"colour of a JPEG", L"in\\c.jpg", CXIMAGE_FORMAT_JPG, 2},
        {"colour of a PNG", L"in\\c.png", CXIMAGE_FORMAT_PNG, 2},
    };
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_limitSize = true;
    m_engine.m_maxWidth = m_engine.m_maxHeight = 100;
    m_engine.m_quality = 60;
    m_engine.m_brightness = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = m_folder.At(c.name);
        MakeTestPicture(path, 300, 200, c.type, 100);
        const std::vector<BYTE> before = testsupport::ReadBytes(path);
        const uint64_t old = MakeOld(path);
        if (old == 0)
            GTEST_SKIP() << "this file system keeps no creation time set on a file";
        m_engine.m_outputType = c.type == CXIMAGE_FORMAT_PNG ? 2 : 0;
        const BatchItemResult result = c.run == 0   ? Convert(c.name)
                                       : c.run == 1 ? OptimizeImages(m_engine, In(), 0, path.c_str())
                                                    : AdjustColors(m_engine, 0, path.c_str());
        ASSERT_EQ(BATCH_ITEM_DONE, result.result);
        EXPECT_NE(before, testsupport::ReadBytes(path));
        EXPECT_EQ(old, CreationTime(path));
    }
}

TEST_F(BatchPictureTasks, AnimationsAreNotRewrittenInPlace)
{
    const std::wstring spinner = m_folder.At(L"in\\spin.gif");
    ASSERT_TRUE(CopyFileW((testsupport::BinDir() + L"\\Data\\Sample\\Spinner.gif").c_str(), spinner.c_str(), TRUE));
    const std::vector<BYTE> before = testsupport::ReadBytes(spinner);
    m_engine.m_hue = 30;
    m_engine.m_overwriteOriginal = 1;
    m_engine.m_outputType = 4; // GIF
    // Left whole on purpose: kept with the reason for the report, not counted as a failure.
    for (const BatchItemResult& result : {AdjustColors(m_engine, 0, spinner.c_str()), Convert(L"in\\spin.gif")}) {
        EXPECT_EQ(BATCH_ITEM_DONE, result.result);
        EXPECT_FALSE(result.changed);
        EXPECT_FALSE(result.reason.empty());
    }
    EXPECT_EQ(before, testsupport::ReadBytes(spinner));
    // Into a folder the first frame is a new picture of its own.
    m_engine.m_overwriteOriginal = 0;
    m_engine.m_outputType = 2;
    EXPECT_EQ(BATCH_ITEM_DONE, Convert(L"in\\spin.gif").result);
    EXPECT_TRUE(LoadPicture(m_folder.At(L"out\\spin.png")).ok);

    // Optimize makes no smaller file of an animation: its first frame as a JPG or WebP, beside
    // it or in a folder, would be counted as a saving the user never gets. Left and told, run
    // or test, and nothing written or counted.
    m_engine.m_optimizedCount = 0;
    m_engine.m_sizeBefore = m_engine.m_sizeAfter = 0;
    for (const int overwrite : {1, 0})
        for (const int type : {0, 1})
            for (const bool test : {false, true}) {
                SCOPED_TRACE(std::to_string(overwrite) + " " + std::to_string(type) + (test ? " test" : " run"));
                m_engine.m_overwriteOriginal = overwrite;
                m_engine.m_outputType = type;
                m_engine.m_testOnly = test;
                const BatchItemResult result = OptimizeImages(m_engine, In(), 0, spinner.c_str());
                EXPECT_EQ(BATCH_ITEM_DONE, result.result);
                EXPECT_FALSE(result.changed);
                EXPECT_EQ(L"The picture has several frames and was left as it is", result.reason);
            }
    EXPECT_EQ(0, m_engine.m_optimizedCount);
    EXPECT_EQ(0u, m_engine.m_sizeAfter);
    EXPECT_EQ(before, testsupport::ReadBytes(spinner));
    EXPECT_EQ((std::vector<std::wstring>{L"spin.gif", L"sub"}), m_folder.List(L"in"));
    EXPECT_EQ(std::vector<std::wstring>{L"spin.png"}, m_folder.List(L"out"));
}

TEST_F(BatchPictureTasks, ShrinkOnLoadMatchesAFullDecode)
{
    MakeTestPicture(m_folder.At(L"in\\big.jpg"), 800, 600, CXIMAGE_FORMAT_JPG);
    m_engine.m_limitSize = true;
    m_engine.m_maxWidth = m_engine.m_maxHeight = 200;
    m_engine.m_outputType = 2; // PNG: no second JPEG loss in the comparison
    ASSERT_EQ(BATCH_ITEM_DONE, Convert(L"in\\big.jpg").result);
    CZVImage full, written;
    ASSERT_TRUE(full.LoadFile(m_folder.At(L"in\\big.jpg").c_str()));
    ASSERT_TRUE(full.ResampleInFrame(200, 200));
    ASSERT_TRUE(written.LoadFile(m_folder.At(L"out\\big.png").c_str()));
    EXPECT_LT(MeanDifference(full, written), 4.0);
}

TEST_F(BatchPictureTasks, ThousandPicturesWithTenBroken)
{
    FakeBatchHost host;
    for (int i = 0; i < 1000; ++i) {
        const std::wstring path = m_folder.At(L"in\\p" + std::to_wstring(i) + L".jpg");
        if (i % 100 == 7)
            ASSERT_TRUE(TempFolder::Put(path, "broken " + std::to_string(i)));
        else
            MakeTestPicture(path, 8, 6, CXIMAGE_FORMAT_JPG);
        host.selected.push_back(BatchListItem{i, path});
    }
    std::vector<std::vector<BYTE>> before;
    for (const BatchListItem& item : host.selected)
        before.push_back(testsupport::ReadBytes(item.path));

    CBatchEngine engine(host);
    engine.m_outputFolder = m_folder.At(L"out");
    engine.m_outputType = 0;
    engine.m_quality = 80;
    engine.m_limitSize = true;
    engine.m_maxWidth = engine.m_maxHeight = 4;
    const std::wstring current = In();
    ASSERT_TRUE(engine.StartBatchTask([&engine, current](int item, const wchar_t* path) {
        return ConvertImages(engine, current, item, path);
    }));
    for (int waited = 0; waited < 300000 && !engine.m_stopBatch; waited += 10)
        Sleep(10);
    engine.StopBatchTask();
    ASSERT_EQ(1u, host.Summaries().size());
    const BatchSummary summary = host.Summaries()[0];
    EXPECT_EQ(1000, summary.total);
    EXPECT_EQ(990, summary.done);
    ASSERT_EQ(10u, summary.failures.size());
    for (const BatchFailure& failure : summary.failures)
        EXPECT_NE(std::wstring::npos, failure.path.find(L"7.jpg")) << failure.path;
    EXPECT_EQ(990, engine.m_optimizedCount);
    EXPECT_EQ(990u, m_folder.List(L"out").size());
    int decoded = 0;
    for (const std::wstring& name : m_folder.List(L"out"))
        decoded += LoadPicture(m_folder.At(L"out\\" + name)).ok ? 1 : 0;
    EXPECT_EQ(990, decoded);
    for (size_t i = 0; i < host.selected.size(); ++i)
        ASSERT_EQ(before[i], testsupport::ReadBytes(host.selected[i].path)) << i;
}

TEST_F(BatchPictureTasks, ColourHueOnlyEqualsTheDirectEffect)
{
    MakeTestPicture(m_folder.At(L"in\\c.png"), 32, 24, CXIMAGE_FORMAT_PNG);
    CZVImage expected;
    ASSERT_TRUE(expected.LoadFile(m_folder.At(L"in\\c.png").c_str()));
    ASSERT_TRUE(expected.EffectHueSaturation(30, 0));
    m_engine.m_hue = 30;
    ASSERT_EQ(BATCH_ITEM_DONE, AdjustColors(m_engine, 0, m_folder.At(L"in\\c.png").c_str()).result);
    CZVImage written;
    ASSERT_TRUE(written.LoadFile(m_folder.At(L"in\\c.png").c_str()));
    EXPECT_EQ(0.0, MeanDifference(expected, written));
    EXPECT_EQ((std::vector<std::wstring>{L"c.png", L"sub"}), m_folder.List(L"in"));
    EXPECT_EQ(BATCH_ITEM_FAILED, AdjustColors(m_engine, 0, m_folder.At(L"in\\missing.png").c_str()).result);
}

TEST_F(BatchPictureTasks, OrganizeByDateAndSizeCopiesNeverReplaceMovesMove)
{
    MakeTestPicture(m_folder.At(L"in\\march.jpg"), 16, 12, CXIMAGE_FORMAT_JPG);
    AddExif(m_folder.At(L"in\\march.jpg"), 0, "2015:03:14 15:09:26");
    MakeTestPicture(m_folder.At(L"in\\wide.png"), 1920, 1080, CXIMAGE_FORMAT_PNG);
    MakeTestPicture(m_folder.At(L"in\\wide.jpg"), 1920, 1080, CXIMAGE_FORMAT_JPG);
    const std::wstring out = m_folder.At(L"O");
    ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((out + L"\\2015").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((out + L"\\2015\\03").c_str(), nullptr));
    ASSERT_TRUE(TempFolder::Put(out + L"\\2015\\03\\march.jpg", "already here"));
    m_engine.m_outputFolder = out;

    m_engine.m_organizeBy = 0;
    m_engine.m_organizeMove = 0;
    ASSERT_EQ(BATCH_ITEM_DONE, OrganizeFiles(m_engine, In(), 0, m_folder.At(L"in\\march.jpg").c_str()).result);
    EXPECT_EQ((std::vector<std::wstring>{L"march.jpg", L"march~1.jpg"}), m_folder.List(L"O\\2015\\03"));
    EXPECT_EQ("already here", TempFolder::Get(out + L"\\2015\\03\\march.jpg"));
    EXPECT_EQ(testsupport::ReadBytes(m_folder.At(L"in\\march.jpg")), testsupport::ReadBytes(out + L"\\2015\\03\\march~1.jpg"));

    m_engine.m_organizeBy = 1;
    m_engine.m_organizeMove = 1;
    for (const wchar_t* name : {L"in\\wide.png", L"in\\wide.jpg"}) {
        const BatchItemResult result = OrganizeFiles(m_engine, In(), 0, m_folder.At(name).c_str());
        ASSERT_EQ(BATCH_ITEM_DONE, result.result) << name;
        EXPECT_EQ(0u, result.newPath.find(out + L"\\1920x1080\\")) << result.newPath;
    }
    EXPECT_EQ((std::vector<std::wstring>{L"wide.jpg", L"wide.png"}), m_folder.List(L"O\\1920x1080"));
    EXPECT_EQ((std::vector<std::wstring>{L"march.jpg", L"sub"}), m_folder.List(L"in"));

    ASSERT_TRUE(TempFolder::Put(m_folder.At(L"in\\text.jpg"), "no picture"));
    EXPECT_EQ(BATCH_ITEM_FAILED, OrganizeFiles(m_engine, In(), 0, m_folder.At(L"in\\text.jpg").c_str()).result);
    EXPECT_EQ(BATCH_ITEM_DONE, OrganizeFiles(m_engine, In(), -1, nullptr).result);
    EXPECT_EQ(std::vector<std::wstring>{L"reload 1 " + In()}, m_host.EventsStartingWith(L"reload"));

    // Sorting the folder into itself fills its YYYY\MM; a picture already where it belongs
    // stays there as it is, copied or moved.
    m_engine.m_outputFolder = In();
    m_engine.m_organizeBy = 0;
    for (const int move : {0, 1}) {
        m_engine.m_organizeMove = move;
        ASSERT_EQ(BATCH_ITEM_DONE, OrganizeFiles(m_engine, In(), 0, m_folder.At(L"in\\march.jpg").c_str()).result);
        const std::wstring sorted = m_folder.At(L"in\\2015\\03\\march.jpg");
        const std::vector<BYTE> bytes = testsupport::ReadBytes(sorted);
        const BatchItemResult again = OrganizeFiles(m_engine, In(), 0, sorted.c_str());
        EXPECT_EQ(BATCH_ITEM_SKIPPED, again.result) << move;
        EXPECT_TRUE(again.newPath.empty());
        EXPECT_EQ(std::vector<std::wstring>{L"march.jpg"}, m_folder.List(L"in\\2015\\03")) << move;
        EXPECT_EQ(bytes, testsupport::ReadBytes(sorted));
        if (move == 0)
            ASSERT_TRUE(DeleteFileW(sorted.c_str()));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"2015", L"sub", L"text.jpg"}), m_folder.List(L"in"));
}

TEST(BatchPictureHeader, SizesFromTheHeaderAgreeWithTheDecoder)
{
    TempFolder folder;
    struct Row {
        const wchar_t* name;
        DWORD type;
        long width, height;
    } const rows[] = {
        {L"a.jpg", CXIMAGE_FORMAT_JPG, 1920, 1080}, {L"b.png", CXIMAGE_FORMAT_PNG, 301, 7},
        {L"c.gif", CXIMAGE_FORMAT_GIF, 17, 290},    {L"d.bmp", CXIMAGE_FORMAT_BMP, 33, 21},
        {L"e.webp", CXIMAGE_FORMAT_WEBP, 640, 481},
    };
    for (const Row& row : rows) {
        const std::wstring path = folder.At(row.name);
        MakeTestPicture(path, row.width, row.height, row.type);
        unsigned width = 0, height = 0;
        EXPECT_TRUE(ReadPictureHeaderSize(path.c_str(), width, height)) << row.name;
        EXPECT_EQ(unsigned(row.width), width) << row.name;
        EXPECT_EQ(unsigned(row.height), height) << row.name;
    }
    // A JPEG with an EXIF block before its frame header, stored on its side (tag 6): the sides
    // as it is shown, as the decoder's list entry has them; and files that are no picture.
    MakeTestPicture(folder.At(L"exif.jpg"), 40, 20, CXIMAGE_FORMAT_JPG);
    AddExif(folder.At(L"exif.jpg"), 6, "2015:03:14 15:09:26");
    unsigned width = 0, height = 0;
    EXPECT_TRUE(ReadPictureHeaderSize(folder.At(L"exif.jpg").c_str(), width, height));
    EXPECT_EQ(20u, width);
    EXPECT_EQ(40u, height);
    CZVImage decoded;
    ASSERT_TRUE(decoded.LoadFile(folder.At(L"exif.jpg").c_str()));
    IMAGR_FILE_INFO listed = {};
    ASSERT_TRUE(CKQListFile::GetImageInfo(&decoded, listed));
    EXPECT_EQ(width, listed.nWidth);
    EXPECT_EQ(height, listed.nHeight);
    ASSERT_TRUE(TempFolder::Put(folder.At(L"text.jpg"), std::string("\xFF\xD8\xFF\xE0\x00\x02", 6) + std::string(40, 'x')));
    EXPECT_FALSE(ReadPictureHeaderSize(folder.At(L"text.jpg").c_str(), width, height));
    EXPECT_FALSE(ReadPictureHeaderSize(folder.At(L"missing.png").c_str(), width, height));
}

} // namespace
