// The language list, "Auto" resolution, the translation file's pair rules and lookups, and
// files that are not language files.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "LangTable.h"
#include "LangTestSupport.h"

namespace {

std::wstring Name(const CLangTable& table, DWORD id)
{
    CLangTable::Languages::Iter it = table.m_languages.Find(id);
    return it.IsEnd() ? L"<none>" : std::wstring(it.GetValue().name.GetString()) + L"/" + it.GetValue().localName.GetString();
}

TEST(LanguageList, LinesAndIds)
{
    TempFolder folder;
    const std::wstring path = folder.At(L"Language.lst");
    // Each line is name|local name|id, with the id in hex and an optional 0x or 0X prefix. The
    // lines from "Second German" down to "Japanese" each break a rule: a repeated id, a non-hex
    // digit, nine digits, an empty id, a bare prefix, a leading blank, one bar, an empty name, or
    // an underscore.
    ASSERT_TRUE(PutUtf16(path, L"German|Deutsch|0407\r\n"
                               L"French|Fran\u00E7ais|0x040C\r\n"
                               L"Italian|Italiano|0X0410\r\n"
                               L"Dutch||413\r\n"
                               L"Swiss|Schweiz|0807\r\n"
                               L"Second German|Zweites|0407\r\n"
                               L"Hex letter|X|04G7\r\n"
                               L"Nine digits|X|000000407\r\n"
                               L"Empty id|X|\r\n"
                               L"Bare prefix|X|0x\r\n"
                               L"Blank in id|X| 0409\r\n"
                               L"One bar|0409\r\n"
                               L"|No name|0411\r\n"
                               L"Japanese|\u65E5\u672C\u8A9E|0000_0411\n"
                               L"Korean|\uD55C\uAD6D\uC5B4|0412"));
    CLangTable table;
    ASSERT_TRUE(table.LoadLanguageList(path.c_str()));
    // Six entries remain: German, French, Italian, Dutch, Swiss and the unterminated Korean line.
    // Every other line is refused.
    EXPECT_EQ(table.m_languages.GetCount(), 6);
    EXPECT_EQ(Name(table, 0x0407), L"German/Deutsch"); // the first line of an id wins
    EXPECT_EQ(Name(table, 0x040C), L"French/Fran\u00E7ais");
    EXPECT_EQ(Name(table, 0x0410), L"Italian/Italiano");
    EXPECT_EQ(Name(table, 0x0413), L"Dutch/Dutch"); // an empty local name takes the name
    EXPECT_EQ(Name(table, 0x0807), L"Swiss/Schweiz");
    // Both lines that carry 0411 are refused, one for its empty name and one for "0000_0411", so
    // nothing is entered under that id.
    EXPECT_EQ(Name(table, 0x0411), L"<none>");
    EXPECT_EQ(Name(table, 0x0412), L"Korean/\uD55C\uAD6D\uC5B4"); // a last line without a break
    // The lookup by English name is case-sensitive: "Swiss" is found and "swiss" is not.
    ASSERT_NE(table.FindLanguage(L"Swiss"), nullptr);
    EXPECT_EQ(table.FindLanguage(L"swiss"), nullptr);

    // A failed load empties the list that was read before instead of keeping it.
    EXPECT_FALSE(table.LoadLanguageList(folder.At(L"missing.lst").c_str()));
    EXPECT_EQ(table.m_languages.GetCount(), 0);
}

TEST(LanguageList, AutoBySystemLanguage)
{
    TempFolder folder;
    const std::wstring path = folder.At(L"Language.lst");
    ASSERT_TRUE(PutUtf16(path, L"German|Deutsch|0407\r\n"
                               L"Spanish (modern)|Espa\u00F1ol|0C0A\r\n"
                               L"Spanish|Espa\u00F1ol|040A\r\n"
                               L"Simplified Chinese|\u7B80\u4F53\u4E2D\u6587|0804\r\n"
                               L"English|English|0409\r\n"));
    CLangTable table;
    ASSERT_TRUE(table.LoadLanguageList(path.c_str()));
    // Picking "Auto" tries the exact LANGID first, then the primary language (the low ten bits).
    // For example, 0x080A & 0x3FF = 0x0A matches both 0x0C0A and 0x040A, and the lower id 0x040A
    // wins. English is the exception and matches only exactly.
    const struct {
        LANGID system;
        const wchar_t* expected;
    } cases[] = {
        {0x0407, L"German"},
        {0x0807, L"German"},             // Swiss German: by its primary language
        {0x080A, L"Spanish"},            // the lowest id of the primary language
        {0x0C0A, L"Spanish (modern)"},   // an exact id first
        {0x1004, L"Simplified Chinese"}, // Singapore
        {0x0409, L"English"},
        {0x0809, L"Auto"}, // English without its own entry stays untranslated
        {0x0411, L"Auto"}, // no Japanese
    };
    for (const auto& c : cases)
        EXPECT_STREQ(table.ResolveAuto(c.system), c.expected) << std::hex << c.system;

    // With no list loaded, every system language resolves to "Auto".
    CLangTable empty;
    EXPECT_STREQ(empty.ResolveAuto(0x0407), L"Auto");
}

TEST(LanguageFile, PairsAndLookups)
{
    TempFolder folder;
    const std::wstring path = folder.At(L"German.txt");
    // Lines come in text/translation pairs after any leading blank lines. Keys are compared
    // without letter case and are not trimmed. A CR alone, an LF alone and CRLF each end a line.
    ASSERT_TRUE(PutUtf16(path, L"\r\n\r\n"
                               L"Open\r\nOffnen\r\n"
                               L"Save\r\n;Speichern\r\n"    // untranslated
                               L"Close\r\n\r\n"             // empty translation: not entered
                               L"Print\r\nDrucken\r\n\r\n"  // a new pair after the empty line
                               L"open\r\nZweites\r\n"       // the first pair of a text wins
                               L"%d pictures\r\n%d Bilder\n" // LF alone ends a line too
                               L"%s of %d\r%d von %s\r\n"    // swapped conversions: English
                               L"100%% done\r\n100%% fertig\r\n"
                               L"  Spaced  \r\n  Abstand  \r\n"
                               L"Dangling"));
    CLangTable table;
    ASSERT_TRUE(table.LoadLanguageFile(path.c_str()));
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"Open", L"Offnen"},
        {L"OPEN", L"Offnen"},
        {L"Save", L"Save"},
        {L"Close", L"Close"},
        {L"Print", L"Drucken"},
        {L"%D PICTURES", L"%d Bilder"},
        {L"%s of %d", L"%s of %d"},
        {L"100%% done", L"100%% fertig"},
        {L"  Spaced  ", L"  Abstand  "},
        {L"Spaced", L"Spaced"},
        {L"Dangling", L"Dangling"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(table.Lookup(c.text), c.expected) << c.text;
    // The count fixes how many pairs the rules above keep, so a change to the pair rules shows up
    // here even when each lookup still passes.
    EXPECT_EQ(table.m_translations.GetCount(), 6);

    // A missing text comes back as the very pointer given, null included.
    const wchar_t missing[] = L"Not in the file";
    EXPECT_EQ(table.Lookup(missing), missing);
    EXPECT_EQ(table.Lookup(nullptr), nullptr);
}

TEST(LanguageFile, NotALanguageFile)
{
    TempFolder folder;
    const struct {
        const char* name;
        std::string bytes;
        bool read;
        // The byte strings take explicit lengths because they hold NULs. Only a little-endian
        // UTF-16 file with an FF FE mark is read. A trailing odd byte is ignored, and a NUL inside
        // the text still leaves one pair read.
        int entries;
    } cases[] = {
        {"utf8", "Open\r\nOffnen\r\n", false, 0},
        {"big-endian", std::string("\xFE\xFF\0O\0\r\0\n\0X", 10), false, 0},
        {"empty", "", false, 0},
        {"mark only", "\xFF\xFE", true, 0},
        {"odd byte", std::string("\xFF\xFEO\0\n\0X\0!", 9), true, 1},
        {"nul inside", std::string("\xFF\xFEO\0\0\0\n\0X\0", 10), true, 1},
    };
    for (const auto& c : cases) {
        const std::wstring path = folder.At(L"file.txt");
        ASSERT_TRUE(TempFolder::Put(path, c.bytes));
        CLangTable table;
        table.m_translations.Insert(CLangTable::Key(L"Old"), CLangTable::String(L"Alt"));
        EXPECT_EQ(table.LoadLanguageFile(path.c_str()), c.read) << c.name;
        EXPECT_EQ(table.m_translations.GetCount(), c.entries) << c.name;
        EXPECT_STREQ(table.Lookup(L"Old"), L"Old") << c.name;
    }
    CLangTable table;
    EXPECT_FALSE(table.LoadLanguageFile(folder.At(L"missing.txt").c_str()));
    // A null path is refused like a missing file.
    EXPECT_FALSE(table.LoadLanguageFile(nullptr));
}

TEST(LanguageFile, FormatConversions)
{
    const struct {
        const wchar_t* english;
        const wchar_t* translated;
        bool same;
    } cases[] = {
        {L"%d Languages", L"\u5171 %d \u79CD\u8BED\u8A00", true},
        {L"%s: %d%%", L"%s\uFF1A%d%%", true},
        {L"%-8.3s|%08X", L"%8s|%X", true}, // flags, width and precision do not matter
        {L"%I64d bytes", L"%I64d Bytes", true},
        {L"No format", L"Kein Format", true},
        {L"%s of %d", L"%d von %s", false},
        {L"%d", L"%s", false},
        {L"%d", L"%ld", false},
        {L"%d", L"%I64d", false},
        {L"%*d", L"%d", false},
        {L"%d", L"", false},
        {L"Done", L"Fertig %s", false},
        {L"Done", L"Fertig %", false},
        {L"%s", L"%%s", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameFormatConversions(c.english, c.translated), c.same) << c.english << L" / " << c.translated;
}

// A worker translating while the window's thread switches languages: no torn map, and a text
// handed out before a switch stays readable after it.
TEST(LanguageFile, LookupsWhileAnotherLanguageLoads)
{
    TempFolder folder;
    const std::wstring german = folder.At(L"German.txt");
    const std::wstring french = folder.At(L"French.txt");
    std::wstring germanText, frenchText;
    // Three hundred pairs make each load long enough for the worker to look up many texts while a
    // load is running.
    for (int i = 0; i < 300; ++i) {
        germanText += L"Text " + std::to_wstring(i) + L"\r\nDeutsch " + std::to_wstring(i) + L"\r\n";
        frenchText += L"Text " + std::to_wstring(i) + L"\r\nFran\u00E7ais " + std::to_wstring(i) + L"\r\n";
    }
    ASSERT_TRUE(PutUtf16(german, germanText));
    ASSERT_TRUE(PutUtf16(french, frenchText));
    CLangTable table;
    ASSERT_TRUE(table.LoadLanguageFile(german.c_str()));
    const wchar_t* before = table.Lookup(L"Text 7");
    ASSERT_STREQ(before, L"Deutsch 7");

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        // The worker may see the key itself (during a switch), the German text or the French text.
        // Any other result, such as a half-built string or a pair from the wrong index, is counted
        // as wrong.
        for (int n = 0; !stop; n = (n + 1) % 300) {
            const std::wstring key = L"Text " + std::to_wstring(n);
            const std::wstring got = table.Lookup(key.c_str());
            if (got != key && got != L"Deutsch " + std::to_wstring(n) && got != L"Fran\u00E7ais " + std::to_wstring(n))
                ++wrong;
        }
    });
    for (int round = 0; round < 40; ++round)
        ASSERT_TRUE(table.LoadLanguageFile((round % 2 ? german : french).c_str()));
    stop = true;
    worker.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_STREQ(before, L"Deutsch 7");
    EXPECT_STREQ(table.Lookup(L"Text 7"), L"Deutsch 7");
}

// Tables made and dropped, one per file read, leave no handles behind: each gives back what its
// lock took.
TEST(LanguageFile, TablesLeaveNoHandlesBehind)
{
    const std::wstring text = L"Open\r\n\u00D6ffnen\r\n";
    // The file is built in memory as an FF FE mark followed by the raw bytes of the wide string.
    // On Windows, wchar_t is two bytes, so this is UTF-16LE. ParseLanguageFile reads it without
    // touching the disk.
    const std::string file = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    const int before = testsupport::CountOpenHandles();
    for (int i = 0; i < 50; ++i) {
        CLangTable table;
        ASSERT_TRUE(table.ParseLanguageFile(file.data(), file.size()));
        // The lowercase "open" finds the "Open" pair, because keys are compared without letter
        // case.
        EXPECT_STREQ(table.Lookup(L"open"), L"\u00D6ffnen");
    }
    // Wine opens a handle or two of its own now and then.
    EXPECT_LE(testsupport::CountOpenHandles(), before + 4);
}

} // namespace
