// The editor shell's shared helpers: dialog filters, tables, sizes, scene slots, dates, random
// numbers, registry tests, formatting and PNG resources.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "EditorAppTestSupport.h"
#include "EditorAppTestIds.h"
#include "EditorUtils.h"
#include "ZVUILibApp.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::TempFolder;

// Copies the EditorText into a std::wstring so gtest can compare it with wide literals and print
// it on failure.
std::wstring Text(const EditorText& text)
{
    return text.GetString();
}

// Replaces every occurrence of what in text.
std::wstring ReplaceAll(std::wstring text, const std::wstring& what, const std::wstring& with)
{
    // After each replacement the search resumes past the inserted text, so a replacement that
    // itself contains what is not replaced again.
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Loads a shipped language file for the test and goes back to the chosen language after it.
class LanguageScope {
public:
    // loaded records whether the file was read, for the test to assert on. The bare file name is
    // appended to the language folder path.
    explicit LanguageScope(const wchar_t* file)
    {
        loaded = LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + file).c_str());
    }
    // Runs even when an ASSERT ends the test early, so a failed test does not leave the next one
    // in the wrong language.
    ~LanguageScope() { LoadCurrentLanguage(); }
    bool loaded;
};

// The exact open filter the English file must produce. It has a combined entry with every pattern,
// one entry per format, then all files and the closing empty pair.
const wchar_t kEnglishOpenFilter[] =
    L"All Supported Picture Files|*.kqd;*.bmp;*.dib;*.rle;*.gif;*.ico;*.cur;*.jbg;*.jp2;*.j2k;*.jpc;*.j2c;*.jpg;*.jpe;*.jpeg;"
    L"*.mng;*.jng;*.png;*.pcx;*.pgx;*.pnm;*.pgm;*.ppm;*.psd;*.ras;*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;"
    L"*.dng;*.pef;*.x3f;*.arw;*.sr2;*.mef;*.orf;*.ska;*.tga;*.tif;*.tiff;*.wbm;*.wbmp;*.wmf;*.emf;*.webp|"
    L"KQD Files (*.kqd)|*.kqd|BMP Files (*.bmp;*.dib;*.rle)|*.bmp;*.dib;*.rle|GIF Files (*.gif)|*.gif|"
    L"ICO Files (*.ico;*.cur)|*.ico;*.cur|JBG Files (*.jbg)|*.jbg|JP2 Files (*.jp2;*.j2k)|*.jp2;*.j2k|"
    L"JPC Files (*.jpc;*.j2c)|*.jpc;*.j2c|JPG Files (*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|"
    L"MNG Files (*.mng;*.jng;*.png)|*.mng;*.jng;*.png|PCX Files (*.pcx)|*.pcx|PGX Files (*.pgx)|*.pgx|"
    L"PNM Files (*.pnm;*.pgm;*.ppm)|*.pnm;*.pgm;*.ppm|PSD Files (*.psd)|*.psd|RAS Files (*.ras)|*.ras|"
    L"RAW Files (*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;*.x3f;*.arw;*.sr2;*.mef;*.orf)|"
    L"*.nef;*.crw;*.cr2;*.mrw;*.raf;*.erf;*.3fr;*.dcr;*.raw;*.dng;*.pef;*.x3f;*.arw;*.sr2;*.mef;*.orf|"
    L"SKA Files (*.ska)|*.ska|TGA Files (*.tga)|*.tga|TIF Files (*.tif;*.tiff)|*.tif;*.tiff|"
    L"WBM Files (*.wbm;*.wbmp)|*.wbm;*.wbmp|WEBP Files (*.webp)|*.webp|WMF EMF Files (*.wmf;*.emf)|*.wmf;*.emf|"
    L"All Files (*.*)|*.*||";

// The save filter's "files" reads as written: the English file's "Files", which its keys find
// without letter case, only repeats the words and gives them no other capitals. A blank parts
// the label from the word, as in the open filter.
const wchar_t kEnglishSaveFilter[] =
    L"JPG files (*.jpg)|*.jpg|WebP files (*.webp)|*.webp|LumivoTools files (*.kqd)|*.kqd|PNG files (*.png)|*.png|"
    L"BMP files (*.bmp)|*.bmp|GIF files (*.gif)|*.gif|ICO files (*.ico)|*.ico|TGA files (*.tga)|*.tga||";

// Compares whole strings, so a changed label, a missing pattern or a reordered format fails here.
TEST(Filters, EnglishTextsExactly)
{
    LanguageScope english(L"English.txt");
    ASSERT_TRUE(english.loaded);
    EXPECT_EQ(Text(GetOpenFileFilter()), kEnglishOpenFilter);
    EXPECT_EQ(Text(GetSaveFileFilter()), kEnglishSaveFilter);
}

// Runs in whatever language is loaded, since it checks only bars and patterns, not labels.
TEST(Filters, TheFirstEntryHoldsFiftyPatternsAndTwentyOneFormatsFollow)
{
    const std::wstring filter = Text(GetOpenFileFilter());
    std::vector<std::wstring> parts;
    // Collects the text before each bar. The final "||" adds one empty part after the last
    // pattern, so 23 label-and-pattern pairs make 47 parts.
    for (size_t from = 0, bar; (bar = filter.find(L'|', from)) != std::wstring::npos; from = bar + 1)
        parts.push_back(filter.substr(from, bar - from));
    // Label and patterns in pairs: the first entry, 21 formats, all files, then the closing "||".
    ASSERT_EQ(parts.size(), 2u * (1 + 21 + 1) + 1);
    // Fifty patterns are 49 semicolons plus one.
    EXPECT_EQ(std::count(parts[1].begin(), parts[1].end(), L';') + 1, 50);
    EXPECT_EQ(parts.back(), L"");
    // The formats' patterns together are the first entry's, each once.
    std::multiset<std::wstring> all, formats;
    // Splits at each semicolon and takes the rest of the string as the last pattern when no
    // semicolon follows.
    auto split = [](const std::wstring& list, std::multiset<std::wstring>& into) {
        for (size_t from = 0, semi;; from = semi + 1) {
            semi = list.find(L';', from);
            into.insert(list.substr(from, semi == std::wstring::npos ? std::wstring::npos : semi - from));
            if (semi == std::wstring::npos)
                break;
        }
    };
    split(parts[1], all);
    // Odd parts 3 to 43 are the 21 formats' pattern lists, and part 45, all files, is left out.
    // Using a multiset makes a duplicated or missing pattern show as a difference.
    for (size_t i = 3; i < 2 * 22; i += 2)
        split(parts[i], formats);
    EXPECT_EQ(all, formats);
}

TEST(Filters, ChineseChangesOnlyTheTranslatedLabels)
{
    LanguageScope chinese(L"Simplified Chinese.txt");
    ASSERT_TRUE(chinese.loaded);
    // Each label is translated on its own, so the expected filter can be built from the English
    // one by substitution.
    const std::wstring allSupported = TranslateString(L"All Supported Picture Files");
    const std::wstring files = TranslateString(L"Files");
    const std::wstring allFiles = TranslateString(L"All Files");
    const std::wstring document = TranslateString(L"LumivoTools");
    // An unchanged "Files" would let the test pass without any translation.
    ASSERT_NE(files, L"Files");
    // Read per call: the texts follow the language loaded now.
    std::wstring open = ReplaceAll(kEnglishOpenFilter, L"All Supported Picture Files", allSupported);
    // All Files must be replaced before the generic " Files (" step. "All Files (*.*)" also
    // contains " Files (", and would otherwise get the translated word in place of its own label.
    open = ReplaceAll(open, L"All Files", allFiles);
    open = ReplaceAll(open, L" Files (", L" " + files + L" (");
    EXPECT_EQ(Text(GetOpenFileFilter()), open);
    // The document-type label is replaced first but keeps its lower-case " files", which the next
    // step then translates like every other format.
    std::wstring save = ReplaceAll(kEnglishSaveFilter, L"LumivoTools files", document + L" files");
    save = ReplaceAll(save, L" files (", L" " + files + L" (");
    EXPECT_EQ(Text(GetSaveFileFilter()), save);
}

// The type comes from the name's extension, matched without letter case, and a bare extension such
// as "bmp" or "jpeg" matches too. "pg", a path whose extension sits in a folder name, "x.tif", an
// empty name and null all give 0.
TEST(Tables, SaveTypesByTheNamesEnd)
{
    const struct {
        const wchar_t* name;
        int type;
    } cases[] = {
        {L"A.JPEG", 1}, {L"x.tif", 0}, {L"bmp", 5}, {L"b.webp", 2}, {L"", 0}, {nullptr, 0}, {L"c.jpg", 1},
        {L"d.Kqd", 3}, {L"e.png", 4}, {L"f.MNG", 4}, {L"g.jng", 4}, {L"h.gif", 6}, {L"i.ico", 7}, {L"j.tga", 8},
        {L"pg", 0}, {L"jpeg", 1}, {L"C:\\photos.bmp\\k", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSaveTypeFromFileName(c.name), c.type) << (c.name ? c.name : L"<null>");
}

// Each limit covers pixel counts up to and including its bound, so 4000000 still gets 20 and
// 4000001 drops to 10. The same holds at 9, 16 and 25 million, and a negative count gets the same
// 20 as zero.
TEST(Tables, HistoryLimitsAtEveryBoundary)
{
    const struct {
        int64_t pixels;
        int limit;
    } cases[] = {
        {-1, 20}, {0, 20}, {4000000, 20}, {4000001, 10}, {9000000, 10}, {9000001, 5}, {16000000, 5},
        {16000001, 3}, {25000000, 3}, {25000001, 1}, {int64_t(1) << 40, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetHistoryLimit(c.pixels), c.limit) << c.pixels;
}

TEST(Tables, HotKeyTexts)
{
    // The modifiers sit in bit 16 and up, with shift 1, ctrl 2 and alt 4. So 0x20074 is ctrl with
    // the key 0x74, VK_F5, which gives "Ctrl+F5".
    const DWORD ctrl = 0x2 << 16, alt = 0x4 << 16, shift = 0x1 << 16;
    // The text always lists Ctrl, Alt and Shift in that order. A key outside the named set, such
    // as F13, the space bar or a number-pad key, gives empty text even with modifiers.
    const struct {
        DWORD value;
        const wchar_t* text;
    } cases[] = {
        {0x20074, L"Ctrl+F5"}, {ctrl | alt | shift | VK_F13, L""}, {VK_F13, L""}, {ctrl | alt | shift | 'A', L"Ctrl+Alt+Shift+A"},
        {shift | alt | '7', L"Alt+Shift+7"}, {'0', L"0"}, {'9', L"9"}, {'Z', L"Z"}, {VK_F1, L"F1"}, {alt | VK_F12, L"Alt+F12"},
        {ctrl | VK_BACK, L"Ctrl+Back"}, {VK_TAB, L"Tab"}, {VK_RETURN, L"Enter"}, {VK_DELETE, L"Delete"},
        {VK_LEFT, L"Left"}, {VK_UP, L"Up"}, {VK_RIGHT, L"Right"}, {shift | VK_DOWN, L"Shift+Down"},
        {'a', L""}, {ctrl, L""}, {VK_SPACE, L""}, {ctrl | VK_NUMPAD1, L""},
    };
    // The value prints in hex on failure, so the modifier bits and the key can be read apart.
    for (const auto& c : cases)
        EXPECT_EQ(Text(HotKeyToText(c.value)), c.text) << std::hex << c.value;
}

TEST(Tables, SidePaneWidths)
{
    // A scroll bar of 17 pixels; a cell is 140 pixels times height / 12 (never below 1), a gap 20.
    const struct {
        // At height 12 a cell is 140, so 2 × 140 + 2 × 20 + 17 = 337. At a work width of 2560
        // three cells give 497, and at 3840 four cells give 657.
        double fontHeight;
        // Height 13 gives cells of 151.67, so two cells total 360.33 and the expected width is
        // 360, which shows the fraction is kept until the total. Height 8 still gets 337, the
        // width of two cells at height 12.
        int workWidth;
        // A work width of 0 still yields two cells. Wider screens add cells only once they fit: at
        // height 18, 3840 takes a third cell of 210.
        int width;
    } cases[] = {
        {12, 800, 337},  {12, 1280, 337},  {12, 1920, 337},  {12, 2560, 497}, {12, 3840, 657},
        {18, 800, 477},  {18, 1280, 477},  {18, 1920, 477},  {18, 3840, 477 + 230},
        {30, 800, 757},  {30, 1280, 757},  {30, 1920, 757},
        {8, 1280, 337},  {13, 1280, 360},  {13, 3840, 703}, {12, 0, 337},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcSidePaneWidth(c.fontHeight, c.workWidth, 17), c.width) << c.fontHeight << " " << c.workWidth;
    // With the default arguments the test does not fix the inputs, so only the lower bound of two
    // cells and two gaps is checked.
    EXPECT_GE(CalcSidePaneWidth(), 2 * 140 + 2 * 20);
}

TEST(RandomRange, EmptyAndReversedRangesGiveLow)
{
    // An empty range gives its only value, and a reversed one gives the first argument unchanged,
    // including at the 32-bit maximum.
    EXPECT_EQ(RandomRange(5, 5), 5u);
    EXPECT_EQ(RandomRange(9, 3), 9u);
    EXPECT_EQ(RandomRange(0xFFFFFFFF, 0), 0xFFFFFFFFu);
}

TEST(RandomRange, DrawsStayInsideAndReachEveryValue)
{
    std::set<uint32_t> seen;
    // Over 2000 draws each of the seven values is very likely to appear, so a missing value points
    // at a skewed or shortened range.
    for (int i = 0; i < 2000; ++i) {
        const uint32_t value = RandomRange(3, 9);
        ASSERT_GE(value, 3u);
        ASSERT_LE(value, 9u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);
    // The whole 32-bit range: no division by a zero span, and the draws differ.
    std::set<uint32_t> wide;
    for (int i = 0; i < 1000; ++i)
        wide.insert(RandomRange(0, 0xFFFFFFFF));
    // Over the full range, repeats among 1000 draws are rare, so more than ten would point at a
    // stuck or narrow draw.
    EXPECT_GT(wide.size(), 990u);
    std::set<uint32_t> high;
    for (int i = 0; i < 1000; ++i)
        high.insert(RandomRange(0xFFFFFFF0, 0xFFFFFFFF));
    // All of the top sixteen values must appear, with none below the low end, so the draw reaches
    // 0xFFFFFFFF.
    EXPECT_GE(*high.begin(), 0xFFFFFFF0u);
    EXPECT_EQ(high.size(), 16u);
}

TEST(RandomRange, ThreadsDrawSideBySide)
{
    // The count is atomic because all four threads may increment it at once. Each thread writes
    // only its own set, so the sets need no lock.
    std::atomic<int> outside(0);
    std::vector<std::thread> threads;
    std::vector<std::set<uint32_t>> seen(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5000; ++i) {
                const uint32_t value = RandomRange(100, 199);
                if (value < 100 || value > 199)
                    ++outside;
                seen[t].insert(value);
            }
        });
    // Joining before reading makes every draw counted.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(outside, 0);
    // Each thread's 5000 draws must reach all 100 values.
    for (const auto& values : seen)
        EXPECT_EQ(values.size(), 100u);
}

TEST(SceneSlots, CountedFromTheDescriptionBesideThePicture)
{
    TempFolder temp;
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The description holds three Slot children and a comment, and the comment must not count.
    ASSERT_TRUE(TempFolder::Put(temp.At(L"Three.xml"),
                                header + "<Slots Move=\"on\" Transparent=\"off\">\n<!-- a comment is no slot -->\n"
                                         "<Slot a=\"0\"><box x=\"0\" y=\"0\" width=\"9\" height=\"9\"/></Slot>\n"
                                         "<Slot a=\"0\"/>\n<Slot a=\"0\"/>\n</Slots>\n"));
    // A root other than Slots gives 0 even with Slot children, and so do broken XML and an empty
    // Slots.
    ASSERT_TRUE(TempFolder::Put(temp.At(L"NoSlots.xml"), header + "<Page><Slot/><Slot/></Page>\n"));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"Broken.xml"), header + "<Slots><Slot a=\"0\"><Slot></Slots"));
    ASSERT_TRUE(TempFolder::Put(temp.At(L"Empty.xml"), header + "<Slots/>\n"));
    // Going by the rows, the picture's last extension is swapped for .xml, or .xml is added when
    // there is none. Three.jpg and Three both find Three.xml, while Three.scene.png looks for the
    // absent Three.scene.xml and gives 0, like a missing file.
    const struct {
        const wchar_t* picture;
        int slots;
    } cases[] = {
        {L"Three.jpg", 3}, {L"Three.scene.png", 0}, {L"Three", 3}, {L"Missing.jpg", 0},
        {L"NoSlots.png", 0}, {L"Broken.jpg", 0}, {L"Empty.jpg", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountSceneSlots(temp.At(c.picture).c_str()), c.slots) << c.picture;
    // A null path counts no slots.
    EXPECT_EQ(CountSceneSlots(nullptr), 0);
}

TEST(FileDates, LocalDateOfTheLastWrite)
{
    TempFolder temp;
    const std::wstring path = temp.At(L"dated.jpg");
    ASSERT_TRUE(TempFolder::Put(path, "x"));
    // Noon local time, so the date is the same in every time zone the machine may use.
    SYSTEMTIME noon = {};
    // Only the date fields and the hour are set; the rest stay zero from the initializer.
    noon.wYear = 2019;
    noon.wMonth = 7;
    noon.wDay = 4;
    noon.wHour = 12;
    FILETIME local, utc;
    ASSERT_TRUE(SystemTimeToFileTime(&noon, &local));
    // The wanted time is local, and file times are stored in UTC, so it is converted before
    // writing.
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    {
        // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs. The inner block closes the handle
        // before the date is read.
        HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Only the last-write time is set; the null pointers leave the creation and access times
        // as they are.
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
        CloseHandle(file);
    }
    // The number is year × 10000 + month × 100 + day of the local last-write date.
    EXPECT_EQ(GetFileDateNumber(path.c_str()), 20190704);
    // A missing file and a null path both give 0.
    EXPECT_EQ(GetFileDateNumber(temp.At(L"missing.jpg").c_str()), 0);
    EXPECT_EQ(GetFileDateNumber(nullptr), 0);
}

TEST(RegistryTests, WindowsVersionFromTheMajorVersionNumber)
{
    RegValueGuard guard(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", L"CurrentMajorVersionNumber");
    // Only a REG_DWORD of 10 or more counts. The value 6, the text "10" and an empty DWORD value
    // all give false, so the type is checked and not just the digits.
    const DWORD ten = 10, eleven = 11, six = 6;
    const wchar_t text[] = L"10";
    const struct {
        DWORD type;
        const void* data;
        DWORD size;
        bool later;
    } cases[] = {
        {REG_DWORD, &ten, 4, true}, {REG_DWORD, &eleven, 4, true}, {REG_DWORD, &six, 4, false},
        {REG_SZ, text, sizeof text, false}, {REG_DWORD, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(guard.Set(c.type, c.data, c.size));
        // On failure the case prints its type and, when there is data, that data read as a DWORD.
        EXPECT_EQ(IsWindows10OrLater(), c.later) << c.type << " " << (c.data ? *static_cast<const DWORD*>(c.data) : 0);
    }
}

TEST(RegistryTests, OtherProductByItsKey)
{
    HKEY existing = nullptr;
    // The test deletes the maker's key at the end, so it skips on a machine that already has that
    // key rather than remove it.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Orbrey", 0, KEY_READ, &existing) == ERROR_SUCCESS) {
        RegCloseKey(existing);
        GTEST_SKIP() << "the machine has the maker's key of its own";
    }
    // The result is checked before, with and after the key, so the key's presence alone decides
    // it.
    EXPECT_FALSE(IsTarvexInstalled());
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Orbrey\\Tarvex", 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr), ERROR_SUCCESS);
    RegCloseKey(made);
    EXPECT_TRUE(IsTarvexInstalled());
    // RegDeleteKeyW removes only keys without subkeys, so the product's key goes before its
    // parent.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orbrey\\Tarvex");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orbrey");
    EXPECT_FALSE(IsTarvexInstalled());
}

TEST(RegistryTests, SkinValues)
{
    RegValueGuard guard(HKEY_CURRENT_USER, L"Software\\Lumivo\\LumivoTools", L"Skin");
    DWORD skin = 99;
    // An empty DWORD value makes the read fail and still sets skin to 1, overwriting the 99.
    ASSERT_TRUE(guard.Set(REG_DWORD, nullptr, 0));
    EXPECT_FALSE(GetLumivoToolsSkin(skin));
    EXPECT_EQ(skin, 1u);
    // SetSkinValue takes the root, key and value name as one path, with the HKCU abbreviation for
    // the root.
    ASSERT_TRUE(SetSkinValue(L"HKCU\\Software\\Lumivo\\LumivoTools\\Skin", 4));
    EXPECT_TRUE(GetLumivoToolsSkin(skin));
    EXPECT_EQ(skin, 4u);
    const wchar_t text[] = L"4";
    ASSERT_TRUE(guard.Set(REG_SZ, text, sizeof text)); // four bytes, but no DWORD
    skin = 99;
    // The read fails on the type even though the size matches, and again resets skin to 1.
    EXPECT_FALSE(GetLumivoToolsSkin(skin));
    EXPECT_EQ(skin, 1u);
}

TEST(Formatting, TwoArgumentsIntoABoundedBuffer)
{
    wchar_t buffer[16];
    // The return is the count of characters written, without the terminator: 10 for C:\a\b.xml.
    EXPECT_EQ(SPrintfW2(buffer, 16, L"%s\\%s.xml", L"C:\\a", L"b"), 10);
    EXPECT_STREQ(buffer, L"C:\\a\\b.xml");
    EXPECT_EQ(SPrintfW2(buffer, 16, L"%d of %d", 3, 12), 7);
    EXPECT_STREQ(buffer, L"3 of 12");
    EXPECT_EQ(SPrintfW2(buffer, 10, L"%s-%s", L"12345", L"6789"), -1) << "ten characters and the terminator";
    // On overflow the buffer is left holding an empty string rather than a truncated one.
    EXPECT_STREQ(buffer, L"");
    // One more slot fits the same ten characters plus the terminator.
    EXPECT_EQ(SPrintfW2(buffer, 11, L"%s-%s", L"12345", L"6789"), 10);
}

class PngResources : public ::testing::Test {
protected:
    // GDI+ starts once for the whole suite, and the token stays in a static for the shutdown.
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&s_token, &input, nullptr), Gdiplus::Ok);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(s_token); }

    // The committed private memory of the process, added up region by region (Wine reports no
    // private usage in the process counters).
    static SIZE_T PrivateBytes()
    {
        SIZE_T total = 0;
        MEMORY_BASIC_INFORMATION region;
        // Walks the address space from null, one region at a time, until VirtualQuery fails past
        // the top.
        for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region; at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
            if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
                total += region.RegionSize;
            // Stops if the next address would wrap around below the current one.
            if (static_cast<const char*>(region.BaseAddress) + region.RegionSize < at)
                break;
        }
        return total;
    }

    static ULONG_PTR s_token;
};

ULONG_PTR PngResources::s_token = 0;

TEST_F(PngResources, LoadsThePictureAndLeavesTheOutValueAloneOnFailure)
{
    std::unique_ptr<Gdiplus::Image> image;
    // The resource is linked into the test program itself.
    ASSERT_TRUE(LoadPngResource(IDR_EDITORAPP_TEST_PNG, image));
    ASSERT_TRUE(image);
    EXPECT_GT(image->GetWidth(), 0u);
    EXPECT_GT(image->GetHeight(), 0u);
    Gdiplus::Image* before = image.get();
    // A missing id and a resource that is not a PNG must both fail and leave image holding the
    // earlier picture.
    for (UINT id : {UINT(IDR_EDITORAPP_MISSING_PNG), UINT(IDR_EDITORAPP_NOT_A_PNG)}) {
        EXPECT_FALSE(LoadPngResource(id, image)) << id;
        EXPECT_EQ(image.get(), before) << id;
    }
}

// Every load copies the resource into a memory block: each block must go with its picture.
TEST_F(PngResources, ThousandLoadsKeepThePrivateMemory)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(IDR_EDITORAPP_TEST_PNG), L"PNG");
    ASSERT_NE(resource, nullptr);
    const SIZE_T pictureBytes = SizeofResource(nullptr, resource);
    // The resource size is the amount a kept block would add per load.
    ASSERT_GE(pictureBytes, 16u * 1024) << "a picture too small to show a leak";
    std::unique_ptr<Gdiplus::Image> image;
    ASSERT_TRUE(LoadPngResource(IDR_EDITORAPP_TEST_PNG, image)); // the decoder's first-use costs
    image.reset();
    // Measured after the warm-up picture is freed, so only the thousand loads below fall between
    // the two readings.
    const SIZE_T before = PrivateBytes();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(LoadPngResource(IDR_EDITORAPP_TEST_PNG, image));
        // The picture is freed each time, so whatever stays is memory the load itself kept.
        image.reset();
    }
    // Private memory may also shrink between readings, so a drop counts as zero instead of
    // wrapping the unsigned difference.
    const SIZE_T after = PrivateBytes();
    // A leak of the blocks would be 1,000 pictures; a quarter of that is far above the noise.
    EXPECT_LT(after > before ? after - before : 0, 250 * pictureBytes) << "before " << before << ", after " << after;
}

} // namespace
