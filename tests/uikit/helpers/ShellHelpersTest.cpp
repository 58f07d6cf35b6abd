// Recycle-bin lists, the file-drop block, the folder browser and the online state, with the
// shell behind a fake.
#include <shlobj.h>
#include <wininet.h>
#include <cstring>
#include <string>
#include <vector>
#include "DragDataSource.h"
#include "RecycleBin.h"
#include "ShellService.h"
#include "TestApp.h"

namespace {

// Inserts each path into a KQPathSet in turn; the set keeps its own order, so b, A, c given here
// comes back as A, b, c in the shell list and the drop block.
KQPathSet Paths(std::initializer_list<const wchar_t*> paths)
{
    KQPathSet set;
    for (const wchar_t* p : paths)
        set.Insert(p);
    return set;
}

// Reads a list of zero-ended strings up to the closing zero.
std::vector<std::wstring> ReadList(const wchar_t* list)
{
    std::vector<std::wstring> items;
    // Each step moves past one string and its zero, and the loop ends at the empty string that
    // closes the list, so "a\0b\0\0" gives two items and a list that starts with a zero gives
    // none.
    for (; *list; list += wcslen(list) + 1)
        items.push_back(list);
    return items;
}

// Puts itself in as the shell service when built and puts the previous service back when
// destroyed, so each test's instance must live only as long as that test; the public fields set
// what it answers and record what it was given.
class FakeShell : public zvui::ShellService {
public:
    FakeShell() { m_before = zvui::SetShellService(this); }
    ~FakeShell() override { zvui::SetShellService(m_before); }

    // Reads pFrom into listed during the call, while the caller's list still exists; the copy in
    // seen keeps only the pointer. It then reports abort and result as the shell would.
    int FileOperation(SHFILEOPSTRUCTW& op) override
    {
        ++calls;
        seen = op;
        listed = ReadList(op.pFrom);
        op.fAnyOperationsAborted = abort;
        return result;
    }
    // A null title is recorded as empty; chosen stands for the user's pick, and an empty pick
    // answers as a cancel.
    bool BrowseForFolder(HWND owner, const wchar_t* title, UINT flags, const std::wstring& startFolder, std::wstring& path) override
    {
        browseOwner = owner;
        browseTitle = title ? title : L"";
        browseFlags = flags;
        browseStart = startFolder;
        path = chosen;
        return !chosen.empty();
    }
    // known set to false stands for a failed state query; state is written either way.
    bool ConnectedState(DWORD& state) override
    {
        state = connected;
        return known;
    }

    // result, abort, chosen, connected and known are set by tests; the rest are filled in by the
    // calls.
    int calls = 0, result = 0;
    BOOL abort = FALSE;
    SHFILEOPSTRUCTW seen = {};
    std::vector<std::wstring> listed;
    HWND browseOwner = nullptr;
    std::wstring browseTitle, browseStart, chosen;
    UINT browseFlags = 0;
    DWORD connected = 0;
    bool known = true;

private:
    zvui::ShellService* m_before;
};

TEST(RecycleBin, TheSetGoesAsOneQuietUndoableDeleteInSetOrder)
{
    FakeShell shell;
    SHFILEOPSTRUCTW op;
    // Filling with a byte pattern shows that InitShellFileOp sets hwnd and fFlags itself rather
    // than relying on zeroed memory.
    std::memset(&op, 0xCD, sizeof op);
    InitShellFileOp(op);
    EXPECT_EQ(op.hwnd, nullptr);
    EXPECT_EQ(op.fFlags, 0);
    // The caller's window and flags must survive the delete; the helper only adds allow-undo,
    // no-confirmation and no-error-UI to them.
    op.hwnd = reinterpret_cast<HWND>(0x1234);
    op.fFlags = FOF_SILENT;
    EXPECT_TRUE(DeleteToRecycleBin(op, Paths({ L"C:\\pics\\b.jpg", L"C:\\pics\\A.jpg", L"C:\\pics\\c.jpg" })));
    EXPECT_EQ(shell.calls, 1);
    EXPECT_EQ(shell.seen.wFunc, UINT(FO_DELETE));
    EXPECT_EQ(shell.seen.pTo, nullptr);
    EXPECT_EQ(shell.seen.hwnd, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(shell.seen.fFlags, FOF_SILENT | FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI);
    EXPECT_EQ(shell.listed, (std::vector<std::wstring>{ L"C:\\pics\\A.jpg", L"C:\\pics\\b.jpg", L"C:\\pics\\c.jpg" }));
    EXPECT_EQ(op.pFrom, nullptr) << "no pointer to the freed list is left behind";

    InitShellFileOp(op);
    EXPECT_TRUE(DeleteFileToRecycleBin(op, L"C:\\pics\\one.jpg"));
    EXPECT_EQ(shell.listed, (std::vector<std::wstring>{ L"C:\\pics\\one.jpg" }));
}

TEST(RecycleBin, FailuresAbortsAndEmptyListsAreNotSuccess)
{
    FakeShell shell;
    SHFILEOPSTRUCTW op;
    InitShellFileOp(op);
    shell.result = ERROR_ACCESS_DENIED;
    EXPECT_FALSE(DeleteFileToRecycleBin(op, L"C:\\pics\\one.jpg"));
    shell.result = 0;
    shell.abort = TRUE;   // the shell gave up part-way and still answered 0
    EXPECT_FALSE(DeleteFileToRecycleBin(op, L"C:\\pics\\one.jpg"));
    shell.abort = FALSE;
    // The count is saved so the three calls with nothing to delete can be shown never to reach the
    // shell.
    const int calls = shell.calls;
    EXPECT_FALSE(DeleteToRecycleBin(op, KQPathSet()));
    EXPECT_FALSE(DeleteFileToRecycleBin(op, L""));
    EXPECT_FALSE(DeleteFileToRecycleBin(op, nullptr));
    EXPECT_EQ(shell.calls, calls) << "nothing to delete reaches the shell";
    // An empty entry would end the list early and spare the paths after it.
    EXPECT_TRUE(DeleteToRecycleBin(op, Paths({ L"", L"C:\\a", L"C:\\b" })));
    EXPECT_EQ(shell.listed, (std::vector<std::wstring>{ L"C:\\a", L"C:\\b" }));
}

// The block is a 20-byte header followed by the paths in set order, each ending in a zero, then
// one more zero.
TEST(DragDrop, TheDropBlockIsAHeaderAndTheWidePathsInSetOrder)
{
    const KQPathSet files = Paths({ L"C:\\pics\\b.jpg", L"C:\\pics\\A.jpg", L"D:\\c.png" });
    HGLOBAL block = dragdrop::MakeDropFilesBlock(files);
    ASSERT_TRUE(block);
    const std::wstring list = std::wstring(L"C:\\pics\\A.jpg") + L'\0' + L"C:\\pics\\b.jpg" + L'\0' + L"D:\\c.png" + L'\0' + L'\0';
    ASSERT_EQ(GlobalSize(block), 20 + list.size() * 2);
    // Worked size: 13 characters plus a zero gives 14 for each pics path, 8 plus a zero gives 9
    // for D:\c.png, and the closing zero adds 2 bytes, so 20 + 2 + 2 * 37 = 96.
    EXPECT_EQ(GlobalSize(block), size_t(22 + 2 * (14 + 14 + 9)));
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block));
    // These are DROPFILES fields: the first four bytes hold the list offset 20, little-endian; the
    // point and the non-client flag are zero; byte 16 set to 1 marks wide characters.
    const BYTE header[20] = { 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 };
    EXPECT_EQ(std::memcmp(bytes, header, 20), 0);
    EXPECT_EQ(std::memcmp(bytes + 20, list.data(), list.size() * 2), 0);
    // What a drop target reads back.
    wchar_t path[MAX_PATH];
    // An index of 0xFFFFFFFF asks DragQueryFileW for the number of files rather than a name.
    EXPECT_EQ(DragQueryFileW(static_cast<HDROP>(block), 0xFFFFFFFF, nullptr, 0), 3u);
    DragQueryFileW(static_cast<HDROP>(block), 2, path, MAX_PATH);
    EXPECT_STREQ(path, L"D:\\c.png");
    GlobalUnlock(block);
    GlobalFree(block);

    EXPECT_EQ(dragdrop::MakeDropFilesBlock(KQPathSet()), nullptr);
    DragDropFileList(KQPathSet(), true);   // nothing to drag: returns at once
}

// Drop blocks that another program made: read within the block, never past it.
TEST(DragDrop, AForeignDropBlockIsReadWithinItsSize)
{
    // Copies the bytes into a movable global block sized to them, so GlobalSize is the only bound
    // the reader has.
    auto block = [](const std::string& bytes) {
        HGLOBAL made = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(made), bytes.data(), bytes.size());
        GlobalUnlock(made);
        return made;
    };
    // Puts the list offset in the first four bytes and the wide flag in byte 16, leaving the other
    // header bytes zero.
    auto header = [](uint32_t offset, bool wide) {
        std::string bytes(20, '\0');
        std::memcpy(&bytes[0], &offset, 4);
        bytes[16] = wide ? 1 : 0;
        return bytes;
    };
    // Reinterprets UTF-16 text as raw bytes, two per character.
    auto wide = [](const std::wstring& text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    const std::wstring two = std::wstring(L"C:\\a.jpg") + L'\0' + L"D:\\b c.png" + L'\0' + L'\0';
    // The truncated case keeps 18 characters: C:\a.jpg and its zero (9), then 9 characters of the
    // second path with no zero, so only the first path is read. An offset of 4 points inside the
    // header and yields nothing. A trailing odd byte is ignored, and 12 bytes, fewer than a
    // 20-byte header, yield nothing.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> paths;
    } cases[] = {
        {"wide paths", header(20, true) + wide(two), {L"C:\\a.jpg", L"D:\\b c.png"}},
        {"ANSI paths", header(20, false) + std::string("C:\\a.jpg\0D:\\b.png\0\0", 19), {L"C:\\a.jpg", L"D:\\b.png"}},
        {"list after a longer header", header(24, true) + "xxxx" + wide(two), {L"C:\\a.jpg", L"D:\\b c.png"}},
        {"last path without its zero", header(20, true) + wide(two.substr(0, 18)), {L"C:\\a.jpg"}},
        {"list offset past the block", header(0x7FFFFFF0, true) + wide(two), {}},
        {"list offset inside the header", header(4, true) + wide(two), {}},
        {"odd byte at the end", header(20, true) + wide(std::wstring(L"C:\\a.jpg") + L'\0') + "x", {L"C:\\a.jpg"}},
        {"shorter than a header", std::string(12, '\0'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL made = block(c.bytes);
        EXPECT_EQ(dragdrop::ReadDropFilesBlock(made), c.paths);
        GlobalFree(made);
    }
    // A path longer than a path can be is left out, the next one still read.
    const std::wstring longPath(dragdrop::kMaxDropPath + 1, L'x');
    // The over-long path has kMaxDropPath + 1 characters, one past the limit.
    HGLOBAL made = block(header(20, true) + wide(longPath + L'\0' + L"C:\\a.jpg" + L'\0' + L'\0'));
    EXPECT_EQ(dragdrop::ReadDropFilesBlock(made), std::vector<std::wstring>{L"C:\\a.jpg"});
    GlobalFree(made);
    EXPECT_TRUE(dragdrop::ReadDropFilesBlock(nullptr).empty());
}

// The buffer's contents are the start folder; the owner, the title and the fixed flags go to the
// shell, and the pick is copied back into the buffer.
TEST(SelectFolder, OpensAtTheGivenFolderAndFillsTheChosenOne)
{
    FakeShell shell;
    wchar_t path[MAX_PATH] = L"C:\\pics";
    shell.chosen = L"D:\\photos\\2024";
    EXPECT_TRUE(SelectFolder(path, reinterpret_cast<HWND>(0x42), L"Choose a folder"));
    EXPECT_STREQ(path, L"D:\\photos\\2024");
    EXPECT_EQ(shell.browseStart, L"C:\\pics");
    EXPECT_EQ(shell.browseOwner, reinterpret_cast<HWND>(0x42));
    EXPECT_EQ(shell.browseTitle, L"Choose a folder");
    EXPECT_EQ(shell.browseFlags, UINT(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE));

    // On a cancel the call returns false and leaves the buffer empty.
    shell.chosen.clear();   // cancelled
    EXPECT_FALSE(SelectFolder(path, nullptr, nullptr));
    EXPECT_STREQ(path, L"");
    // MAX_PATH characters plus their zero need MAX_PATH + 1 slots, one more than the buffer has,
    // so the call fails and empties the buffer.
    shell.chosen.assign(MAX_PATH, L'x');   // would not fit the caller's buffer
    EXPECT_FALSE(SelectFolder(path, nullptr, nullptr));
    EXPECT_STREQ(path, L"");
}

// Online needs both a successful query and the connected bit; extra bits such as busy do not
// change that, and a failed query is offline whatever state it wrote.
TEST(InternetState, OnlineOnlyWhenTheStateSaysConnected)
{
    FakeShell shell;
    const struct {
        bool known;
        DWORD state;
        bool online;
    } cases[] = {
        { true, INTERNET_STATE_CONNECTED, true },
        { true, INTERNET_STATE_CONNECTED | INTERNET_STATE_BUSY, true },
        { true, INTERNET_STATE_DISCONNECTED, false },
        { true, INTERNET_STATE_DISCONNECTED_BY_USER, false },
        { false, INTERNET_STATE_CONNECTED, false },
    };
    for (const auto& c : cases) {
        shell.known = c.known;
        shell.connected = c.state;
        EXPECT_EQ(IsInternetConnected(), c.online) << c.known << " " << c.state;
    }
}

// The system's shell hands back no launcher to watch for a program it started for the address
// itself: a browser that passes the address to a copy already running may end with any code, and
// that is no failure to tell.
TEST(OpenAddress, AProgramStartedForTheAddressItselfIsNotWatched)
{
    // Registers a URL scheme under HKEY_CLASSES_ROOT whose open command runs cmd and exits with 3;
    // the empty "URL Protocol" value is what marks the key as a URL scheme.
    const wchar_t* scheme = L"lumivo-test-link";
    HKEY command = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CLASSES_ROOT, L"lumivo-test-link\\shell\\open\\command", 0, nullptr, 0,
                                               KEY_SET_VALUE, nullptr, &command, nullptr));
    // A nonzero exit code, which would count as a failure if the started program were watched.
    const std::wstring line = L"cmd.exe /c exit 3";
    ::RegSetValueExW(command, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()), DWORD((line.size() + 1) * 2));
    ::RegCloseKey(command);
    HKEY root = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CLASSES_ROOT, scheme, 0, KEY_SET_VALUE, &root));
    ::RegSetValueExW(root, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), 2);
    ::RegCloseKey(root);
    win32::KernelHandle launcher;
    // OpenAddress must report success while leaving the launcher handle empty.
    EXPECT_TRUE(zvui::Shell().OpenAddress(L"lumivo-test-link:page", &launcher));
    EXPECT_FALSE(launcher.IsValid()) << "a browser's own ending taken for the address's";
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, scheme);
}

} // namespace
