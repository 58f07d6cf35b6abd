// The rules of start-up and the start page without its window: first mode, page size and place,
// skins, hot-key values, tiles, version, title, log-on command and data seeding.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <set>
#include <string>
#include "EditorAppTestSupport.h"
#include "KQCmdUI.h"
#include "LumivoVersion.h"
#include "StartupTables.h"
#include "ZVQuery.h"

namespace {

using editorapp::RegValueGuard;
using testsupport::TempFolder;

// Each row pairs a command line with the mode it starts in, and the winner is set by precedence,
// not position: in "/combine /cosmet /page" the middle switch wins, and in "/page /editor" the
// last one does. The rows show Editor over Page, Cosmet over Combine and Page, Page over Combine,
// Effect over Split, Split over Crop and Crop over Combine. "/start" and "/batch" on their own
// choose no mode, and "-combine -page" shows that the dash is taken like the slash.
TEST(StartupTables, FirstModeFollowsThePrecedenceOfTheSwitches)
{
    const struct {
        const wchar_t* line;
        StartMode mode;
    } cases[] = {
        {L"", StartMode::None},
        {L"/start", StartMode::None},
        {L"/batch", StartMode::None},
        {L"/page /editor", StartMode::Editor},
        {L"/combine /cosmet /page", StartMode::Cosmet},
        {L"-combine -page", StartMode::Page},
        {L"/split /effect", StartMode::Effect},
        {L"/crop /split", StartMode::Split},
        {L"/combine /crop /start", StartMode::Crop},
        {L"/combine", StartMode::Combine},
    };
    for (const auto& c : cases) {
        CKQCmdUI cmd;
        // The empty line is never parsed, so its row checks what a command object that parsed
        // nothing gives.
        if (*c.line)
            ASSERT_TRUE(cmd.Parse(c.line)) << c.line;
        EXPECT_EQ(FirstModeFromSwitches(cmd), c.mode) << c.line;
    }
}

// Font height picks a size: up to 14 gives the 1024 x 730 page and 15 to 25 gives the 1302 x 930
// one. A size that does not fit steps down to the next size that does, and a size that matches the
// work area exactly still fits. So font 30 on exactly 1302 x 930 keeps the middle size, while 1301
// wide drops to the smallest.
TEST(StartupTables, PageSizeByFontHeightFallsBackToWhatFitsTheWorkArea)
{
    const struct {
        int font, workWidth, workHeight;
        // The last two fields are the tile width and height that go with each page size.
        StartPageSize size;
    } cases[] = {
        {12, 1920, 1040, {1024, 730, 160, 150}},
        {14, 1920, 1040, {1024, 730, 160, 150}},
        {15, 1920, 1040, {1302, 930, 200, 190}},
        {25, 1920, 1040, {1302, 930, 200, 190}},
        {26, 3840, 2100, {2048, 1460, 310, 300}},
        // 144 DPI on 1280 x 1024: the middle size would be cut off.
        {18, 1280, 994, {1024, 730, 160, 150}},
        {30, 1920, 1040, {1302, 930, 200, 190}},
        {30, 1302, 930, {1302, 930, 200, 190}},
        {30, 1301, 2000, {1024, 730, 160, 150}},
        // Nothing fits: the smallest.
        {12, 800, 600, {1024, 730, 160, 150}},
    };
    for (const auto& c : cases) {
        const StartPageSize size = ChooseStartPageSize(c.font, c.workWidth, c.workHeight);
        EXPECT_EQ(size.width, c.size.width) << c.font << " " << c.workWidth;
        EXPECT_EQ(size.height, c.size.height) << c.font << " " << c.workWidth;
        EXPECT_EQ(size.tileWidth, c.size.tileWidth) << c.font << " " << c.workWidth;
        EXPECT_EQ(size.tileHeight, c.size.tileHeight) << c.font << " " << c.workWidth;
    }
}

// The page is placed at the work area's origin plus half the space left over, using C++ division
// toward zero. For example, (1281 - 1024) / 2 = 128 and (1025 - 730) / 2 = 147, and the area at
// (100, 30) gives 100 + 128 = 228 and 30 + 147 = 177.
TEST(StartupTables, CentringRoundsTowardZeroAndKeepsTheWorkAreaOrigin)
{
    const struct {
        RECT work;
        int width, height;
        POINT at;
    } cases[] = {
        {{0, 0, 1280, 1024}, 1024, 730, {128, 147}},
        {{0, 0, 1281, 1025}, 1024, 730, {128, 147}},
        {{100, 30, 1380, 1054}, 1024, 730, {228, 177}},
        // Larger than the area: a negative half, rounded toward zero.
        {{0, 0, 1023, 729}, 1024, 730, {0, 0}},
        {{0, 0, 1021, 727}, 1024, 730, {-1, -1}},
    };
    // For a 1021 x 727 area the half is -3 / 2 = -1, not the -2 that flooring would give, and 1023
    // - 1024 = -1 halves to 0.
    for (const auto& c : cases) {
        const POINT at = CenterInWorkArea(c.work, c.width, c.height);
        EXPECT_EQ(at.x, c.at.x) << c.work.right;
        EXPECT_EQ(at.y, c.at.y) << c.work.bottom;
    }
}

// Stored values 0 to 6 are skins of their own. Any other stored value, up to 0xFFFFFFFF, is
// normalised to skin 1 and gets that skin's background, caption colour and command. Each command
// is also mapped back to its skin number, so the table is checked in both directions.
TEST(StartupTables, SkinsHaveTheirBackgroundsCaptionColoursAndCommands)
{
    const struct {
        DWORD stored;
        unsigned skin;
        const wchar_t* file;
        bool systemCaption;
        COLORREF caption;
        UINT command;
    } cases[] = {
        {0, 0, L"BKWhite.webp", false, RGB(0, 0, 0), 32824},
        {1, 1, L"BKBlack.webp", false, RGB(255, 255, 255), 33178},
        {2, 2, L"BKPink.webp", false, RGB(255, 255, 255), 32851},
        {3, 3, L"BKYellow.webp", true, 0, 33120},
        {4, 4, L"BKGreen.webp", false, RGB(255, 255, 255), 33121},
        {5, 5, L"BKBlue.webp", false, RGB(255, 255, 255), 32830},
        {6, 6, L"BKPurple.webp", false, RGB(255, 255, 255), 32908},
        {7, 1, L"BKBlack.webp", false, RGB(255, 255, 255), 33178},
        {9, 1, L"BKBlack.webp", false, RGB(255, 255, 255), 33178},
        {0xFFFFFFFF, 1, L"BKBlack.webp", false, RGB(255, 255, 255), 33178},
    };
    // NormalizeSkin and GetSkinLook both take the raw stored value, so the look of an out-of-range
    // value is checked along with its number.
    for (const auto& c : cases) {
        EXPECT_EQ(NormalizeSkin(c.stored), c.skin) << c.stored;
        const SkinLook& look = GetSkinLook(c.stored);
        EXPECT_STREQ(look.background, c.file) << c.stored;
        EXPECT_EQ(look.systemCaptionColour, c.systemCaption) << c.stored;
        // Skin 3 takes the system's caption colour, so no stored colour of its own is compared.
        if (!c.systemCaption)
            EXPECT_EQ(look.captionColour, c.caption) << c.stored;
        EXPECT_EQ(SkinFromCommand(c.command), static_cast<int>(c.skin)) << c.stored;
    }
    // A command that belongs to no skin maps to -1.
    EXPECT_EQ(SkinFromCommand(33268), -1);
    // The editor keeps its own value even where only the browser's exists.
    EXPECT_STREQ(kEditorSkinValue, L"HKCU\\Software\\Lumivo\\LumivoTools\\Skin");
}

// A stored hot key holds the key in its low word and the hot-key control's HOTKEYF flags in its
// high word, so 0x10074 is HOTKEYF_SHIFT with VK_F5. The system's MOD_ values put Shift and Alt
// the other way round: HOTKEYF_SHIFT (1) becomes MOD_SHIFT (4) and HOTKEYF_ALT (4) becomes MOD_ALT
// (1), while Control is 2 in both.
TEST(StartupTables, HotKeyFlagsAreTranslatedToTheSystemsModifiers)
{
    const struct {
        DWORD stored;
        UINT modifiers, key;
        WORD controlWord;
    } cases[] = {
        {kDefaultCaptureHotkey, MOD_CONTROL, VK_F5, MAKEWORD(VK_F5, HOTKEYF_CONTROL)},
        {kDefaultSaveCaptureHotkey, MOD_CONTROL, VK_F6, MAKEWORD(VK_F6, HOTKEYF_CONTROL)},
        {0x10074, MOD_SHIFT, VK_F5, MAKEWORD(VK_F5, HOTKEYF_SHIFT)},
        {0x40041, MOD_ALT, 'A', MAKEWORD('A', HOTKEYF_ALT)},
        {0x70076, MOD_SHIFT | MOD_CONTROL | MOD_ALT, VK_F7, MAKEWORD(VK_F7, HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT)},
        {0x00041, 0, 'A', MAKEWORD('A', 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HotKeySystemModifiers(c.stored), c.modifiers) << std::hex << c.stored;
        EXPECT_EQ(HotKeyVirtualKey(c.stored), c.key) << std::hex << c.stored;
        // The control's word holds the key in its low byte and the flags in its high byte, and the
        // next check turns that word back into the stored value.
        EXPECT_EQ(HotKeyToControlWord(c.stored), c.controlWord) << std::hex << c.stored;
        EXPECT_EQ(HotKeyFromControlWord(c.controlWord), c.stored) << std::hex << c.stored;
    }
    // Shift+F7 from the control, as the options store it.
    EXPECT_EQ(HotKeyFromControlWord(MAKEWORD(VK_F7, HOTKEYF_SHIFT)), 0x10076u);
}

// The table's order is checked entry by entry, so adding, dropping or moving a tile changes this
// test.
TEST(StartupTables, TilesInOrderWithTheirPicturesColoursGroupsAndKinds)
{
    const struct {
        StartTile tile;
        UINT image;
        COLORREF background;
        int group;
        unsigned userData;
        int kind, frames;
    } expected[] = {
        {StartTile::Page, 586, 0xEB7125, 0, 7, 2, 2},     {StartTile::Batch, 551, 0x2748D3, 0, 4, 1, 0},
        {StartTile::Browse, 230, 0x854718, 0, 1, 0, 2},   {StartTile::Editor, 238, 0xAC3452, 0, 3, 0, 0},
        {StartTile::Effect, 582, 0x3D19AC, 1, 6, 2, 2},   {StartTile::Combine, 549, 0xAE9C00, 1, 8, 0, 0},
        {StartTile::Split, 550, 0xAE9C00, 1, 9, 0, 0},    {StartTile::Capture, 630, 0x2748D3, 1, 10, 1, 0},
        {StartTile::Tarvex, 519, 0x000000, 1, 15, 0, 0},
    };
    // The table must have exactly as many entries as the expected rows, which is nine.
    ASSERT_EQ(kStartTileCount, sizeof expected / sizeof expected[0]);
    std::set<unsigned> userData;
    for (size_t i = 0; i < kStartTileCount; ++i) {
        const StartTileInfo& t = kStartTiles[i];
        EXPECT_EQ(t.tile, expected[i].tile) << i;
        EXPECT_EQ(t.image, expected[i].image) << i;
        EXPECT_EQ(t.background, expected[i].background) << i;
        EXPECT_EQ(t.group, expected[i].group) << i;
        EXPECT_EQ(t.userData, expected[i].userData) << i;
        EXPECT_EQ(t.kind, expected[i].kind) << i;
        EXPECT_EQ(t.frames, expected[i].frames) << i;
        // The lookup is compared by address, so it must give the table's own entry. The set built
        // alongside proves that no two tiles share user data.
        EXPECT_EQ(FindStartTile(t.userData), &t) << i;
        userData.insert(t.userData);
    }
    EXPECT_EQ(userData.size(), kStartTileCount) << "each tile answers to its own user data";
    // The new-version tile sits outside the table but is still found by its user data 13, while 2
    // belongs to no tile and gives null.
    EXPECT_EQ(kNewVersionTile.image, 589u);
    EXPECT_EQ(kNewVersionTile.group, 1);
    EXPECT_EQ(kNewVersionTile.userData, 13u);
    EXPECT_EQ(FindStartTile(13), &kNewVersionTile);
    EXPECT_EQ(FindStartTile(2), nullptr);

    // Tarvex is shown only when the flag is false, whereas Browse stays shown when it is true.
    EXPECT_TRUE(StartTileShown(StartTile::Tarvex, false));
    EXPECT_FALSE(StartTileShown(StartTile::Tarvex, true));
    EXPECT_TRUE(StartTileShown(StartTile::Browse, true));
}

// Version parts are compared as numbers, not as text: "1.10.0" is newer although it sorts before
// "1.4.6" as a string, and "2.0" wins despite having fewer parts. The rows place the program's
// version at 1.4.6, so an equal stored version is not newer. Null, empty or unparsable text never
// counts as newer.
TEST(StartupTables, NewVersionTileOnlyForAStoredNewerVersion)
{
    const struct {
        const wchar_t* stored;
        bool newer;
    } cases[] = {
        {nullptr, false}, {L"", false}, {L"1.4.6", false}, {L"1.4.5", false},
        {L"1.4.7", true}, {L"1.10.0", true}, {L"2.0", true}, {L"garbage", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredVersionIsNewer(c.stored, ZVQUERY_CURRENT_VERSION_W), c.newer) << (c.stored ? c.stored : L"(null)");
}

// The version text in the resource and the program's narrow version string must be identical.
TEST(StartupTables, TheVersionResourceAgreesWithTheProgramsVersion)
{
    EXPECT_STREQ(LUMIVO_VERSION_TEXT, ZVQUERY_CURRENT_VERSION_A);
}

// With a null or empty file, the title is the name, a space and the version. With a file, three
// spaces, the verb and the path follow, and a path containing spaces is left unquoted.
TEST(StartupTables, TitleWithAndWithoutAFile)
{
    EXPECT_EQ(std::wstring(MakeStartPageTitle(L"Lumivo Tools", L"1.4.6", L"Open", nullptr).GetString()), L"Lumivo Tools 1.4.6");
    EXPECT_EQ(std::wstring(MakeStartPageTitle(L"Lumivo Tools", L"1.4.6", L"Open", L"").GetString()), L"Lumivo Tools 1.4.6");
    EXPECT_EQ(std::wstring(MakeStartPageTitle(L"Lumivo Tools", L"1.4.6", L"Open", L"C:\\a b\\c.png").GetString()),
              L"Lumivo Tools 1.4.6   Open C:\\a b\\c.png");
}

// The command quotes the program's path, since it may contain spaces, and appends /start. The rows
// show a write happens when the box's state differs from what was loaded, or whenever a reset is
// under way; with checked and loaded both true, nothing is written unless resetting.
TEST(StartupTables, AutoStartCommandAndWhenTheSaveTouchesIt)
{
    EXPECT_EQ(std::wstring(MakeAutoStartCommand(L"C:\\Program Files\\Lumivo\\LumivoTools.exe").GetString()),
              L"\"C:\\Program Files\\Lumivo\\LumivoTools.exe\" /start");
    const struct {
        bool checked, loaded, resetting, writes;
    } cases[] = {
        {false, false, false, false}, {true, true, false, false}, {true, false, false, true},
        {false, true, false, true},   {true, true, true, true},   {false, false, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutoStartNeedsWrite(c.checked, c.loaded, c.resetting), c.writes) << c.checked << c.loaded << c.resetting;
}

TEST(StartupTables, RunValueIsReadBoundedAndTerminated)
{
    const RegValueGuard guard(HKEY_CURRENT_USER, kRunKey, kRunValueName);
    // Stored without a terminator: the text still ends where the value does.
    const wchar_t unterminated[] = {L'"', L'x', L'"', L' ', L'/', L's'};
    // Six characters make twelve bytes with no terminating zero, and the read still stops at the
    // value's end.
    ASSERT_TRUE(guard.Set(REG_SZ, unterminated, sizeof unterminated));
    EXPECT_EQ(std::wstring(ReadAutoStartValue().GetString()), L"\"x\" /s");
    // Longer than 4096 bytes: nothing is read past the bound.
    const std::wstring longText(3000, L'a');
    // Three thousand characters plus a terminator make 6002 bytes, more than the 4096-byte bound,
    // so the read gives empty text rather than a truncated one.
    ASSERT_TRUE(guard.Set(REG_SZ, longText.c_str(), DWORD((longText.size() + 1) * sizeof(wchar_t))));
    EXPECT_EQ(std::wstring(ReadAutoStartValue().GetString()), L"");
    // A zero-length value also reads as empty text.
    ASSERT_TRUE(guard.Set(REG_SZ, nullptr, 0));
    EXPECT_EQ(std::wstring(ReadAutoStartValue().GetString()), L"");
}

// SeedDataFolder returns how many files it copied from the shipped folder into the user's folder.
TEST(StartupTables, SeedingCopiesMissingFilesAndKeepsTheUsersOwn)
{
    TempFolder temp;
    const std::wstring from = temp.At(L"Data"), to = temp.At(L"User");
    CreateDirectoryW(from.c_str(), nullptr);
    CreateDirectoryW((from + L"\\StartPage").c_str(), nullptr);
    ASSERT_TRUE(TempFolder::Put(from + L"\\StartPage\\BKBlack.webp", "shipped"));
    ASSERT_TRUE(TempFolder::Put(from + L"\\top.xml", "shipped top"));
    CreateDirectoryW(to.c_str(), nullptr);
    ASSERT_TRUE(TempFolder::Put(to + L"\\top.xml", "changed by the user"));

    // Only BKBlack.webp is counted: top.xml already exists in the user's folder and is left as the
    // user changed it.
    EXPECT_EQ(SeedDataFolder(from.c_str(), to.c_str()), 1);
    EXPECT_EQ(TempFolder::Get(to + L"\\StartPage\\BKBlack.webp"), "shipped");
    EXPECT_EQ(TempFolder::Get(to + L"\\top.xml"), "changed by the user");
    // A second start finds everything in place.
    EXPECT_EQ(SeedDataFolder(from.c_str(), to.c_str()), 0);
    // A source folder that does not exist copies nothing and returns 0.
    EXPECT_EQ(SeedDataFolder(temp.At(L"missing").c_str(), to.c_str()), 0);
    // A fresh profile has not even the target's parent yet.
    const std::wstring fresh = temp.At(L"Fresh\\Lumivo\\Data");
    // Both files are copied, so the missing folders along the target path are created first.
    EXPECT_EQ(SeedDataFolder(from.c_str(), fresh.c_str()), 2);
    EXPECT_EQ(TempFolder::Get(fresh + L"\\StartPage\\BKBlack.webp"), "shipped");
}

// A program update ships more frames than the list an earlier version seeded (and the user has
// downloaded one since): the list gains the new entries, keeps its own, and a second start
// changes nothing.
TEST(StartupTables, SeedingAddsAnUpdatesNewEntriesToAListAlreadyThere)
{
    TempFolder temp;
    const std::wstring from = temp.At(L"Data"), to = temp.At(L"User");
    CreateDirectoryW(from.c_str(), nullptr);
    CreateDirectoryW(to.c_str(), nullptr);
    ASSERT_TRUE(TempFolder::Put(from + L"\\FileList.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FileList Attr=\"P\">\r\n"
        "  <File Name=\"Classic.png\" Date=\"20261211\" nSlot=\"0\"/>\r\n"
        "  <File Name=\"Stamp.png\" Date=\"20261212\" nSlot=\"0\"/>\r\n</FileList>\r\n"));
    ASSERT_TRUE(TempFolder::Put(to + L"\\FileList.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FileList Attr=\"P\">\r\n"
        "  <File Name=\"classic.png\" Date=\"20261211\" nSlot=\"0\"/>\r\n"
        "  <File Name=\"Fetched.png\" Date=\"20261201\" nSlot=\"0\"/>\r\n</FileList>\r\n"));

    // The count of one is the list that gained an entry.
    EXPECT_EQ(SeedDataFolder(from.c_str(), to.c_str()), 1);
    // Classic.png matches the user's classic.png despite the different case, so only Stamp.png is
    // added. It goes after the user's own entries and before the end tag, with a two-space indent
    // and a CRLF.
    EXPECT_EQ(TempFolder::Get(to + L"\\FileList.xml"),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FileList Attr=\"P\">\r\n"
        "  <File Name=\"classic.png\" Date=\"20261211\" nSlot=\"0\"/>\r\n"
        "  <File Name=\"Fetched.png\" Date=\"20261201\" nSlot=\"0\"/>\r\n"
        "  <File Name=\"Stamp.png\" Date=\"20261212\" nSlot=\"0\"/>\r\n</FileList>\r\n");
    // On a second run the list already holds every shipped name, so nothing changes and 0 is
    // returned.
    EXPECT_EQ(SeedDataFolder(from.c_str(), to.c_str()), 0);

    // Each row gives a user list, a shipped list and the expected merge, testing MergeListEntries
    // on its own.
    const struct {
        const char* user;
        const char* shipped;
        const char* merged;
    } cases[] = {
        // Entries with content and on one line; the end tag's own indent kept.
        {"<FileList><File Name=\"a\"/></FileList>", "<FileList><File Name=\"b\">x</File></FileList>",
         "<FileList><File Name=\"a\"/>\r\n  <File Name=\"b\">x</File>\r\n</FileList>"},
        // No end tag (cut short): left alone rather than guessed at.
        {"<FileList><File Name=\"a\"/>", "<FileList><File Name=\"b\"/></FileList>", "<FileList><File Name=\"a\"/>"},
        // A shipped list cut short adds only its whole entries.
        {"<FileList>\r\n</FileList>", "<FileList><File Name=\"b\"/><File Name=\"c", "<FileList>\r\n  <File Name=\"b\"/>\r\n</FileList>"},
        {"<FileList></FileList>", "", "<FileList></FileList>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MergeListEntries(c.user, c.shipped), c.merged) << c.user;
}

} // namespace
