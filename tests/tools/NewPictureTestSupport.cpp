// The new-picture tests' dialog driver and clipboard helpers, shared with the editor frame's
// command tests.
#include "NewPictureTest.h"
#include <cstring>

namespace {

// This state is shared by ActOnDialog and Tick, and only one pending action exists at a time.
// g_done tells the test that the action started.
std::function<void(HWND)> g_act;
HWND g_except = nullptr;
UINT_PTR g_timer = 0;
bool g_done = false;

struct Search {
    HWND except;
    HWND found;
};

// Enumeration callback: "#32770" is the system's dialog class. The function returns FALSE to stop
// at the first dialog that is visible, enabled and not the excluded one.
BOOL CALLBACK FindShownDialog(HWND window, LPARAM param)
{
    Search& search = *reinterpret_cast<Search*>(param);
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (window != search.except && wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The thread timer fires in any message loop of this thread, including a modal dialog's, so the
// action runs inside that loop. Until a dialog shows, each tick returns and waits 30 ms for the
// next. The timer is killed and g_act is moved out before the call. This way an act that opens
// another modal loop is not re-entered, and an act that calls ActOnDialog to arm the next step
// does not overwrite the function that is running.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    Search search = {g_except, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found || !g_act)
        return;
    ::KillTimer(nullptr, g_timer);
    g_timer = 0;
    std::function<void(HWND)> act = std::move(g_act);
    g_act = nullptr;
    g_done = true;
    act(search.found);
}
} // namespace

namespace newpicturetest {

// A timer that is still armed is killed, so only the latest action can run. The timer has no
// window, so it reaches Tick through the message dispatch of whatever loop is running.
void ActOnDialog(std::function<void(HWND)> act, HWND except)
{
    if (g_timer)
        ::KillTimer(nullptr, g_timer);
    g_act = std::move(act);
    g_except = except;
    g_done = false;
    g_timer = ::SetTimer(nullptr, 0, 30, Tick);
}

bool DialogActDone()
{
    return g_done;
}

// Text beyond 511 characters is cut off.
std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[512] = {};
    ::GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

std::wstring BoxText(HWND box)
{
    std::wstring said;
    for (HWND child = ::FindWindowExW(box, nullptr, L"Static", nullptr); child;
         child = ::FindWindowExW(box, child, L"Static", nullptr)) {
        wchar_t text[512] = {};
        ::GetWindowTextW(child, text, 512);
        said += text;
    }
    return said;
}

// The notification is sent straight to the dialog, so its handler runs before this returns. The
// button's own check state is not changed.
void Click(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dialog, id)));
}

// CB_SETCURSEL sends no notification, so the selection change is reported by hand.
void Choose(HWND dialog, int id, int index)
{
    ::SendDlgItemMessageW(dialog, id, CB_SETCURSEL, WPARAM(index), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(::GetDlgItem(dialog, id)));
}

// 0xC0000001 marks a key release with a repeat count of 1: the previous-state and transition bits
// are set.
void Retype(HWND dialog, int id, const wchar_t* keys)
{
    HWND edit = ::GetDlgItem(dialog, id);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 1);
    ::SendMessageW(edit, WM_KEYUP, VK_DELETE, LPARAM(0xC0000001));
    for (const wchar_t* key = keys; *key; ++key)
        ::SendMessageW(edit, WM_CHAR, *key, 1);
}

void StepControl(HWND dialog, int id, StepBy how)
{
    HWND control = ::GetDlgItem(dialog, id);
    if (how == StepBy::Key) {
        ::SetFocus(control);
        ::SendMessageW(control, WM_KEYDOWN, VK_RIGHT, 1);
        ::SendMessageW(control, WM_KEYUP, VK_RIGHT, LPARAM(0xC0000001));
    } else {
        RECT box = {};
        ::GetWindowRect(control, &box);
        // The wheel message takes screen coordinates, which GetWindowRect gives. -WHEEL_DELTA is
        // one notch towards the user.
        const POINT middle = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        ::SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(middle.x, middle.y));
    }
    // This serves what the control posted in response, so the dialog has reacted when StepControl
    // returns.
    PumpPending();
}

const char* StepName(StepBy how)
{
    return how == StepBy::Key ? "key" : "wheel";
}

void Type(HWND dialog, int id, const wchar_t* text)
{
    ::SetDlgItemTextW(dialog, id, text);
}

std::vector<std::wstring> ComboItems(HWND dialog, int id)
{
    std::vector<std::wstring> items;
    const int count = int(::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        items.push_back(text);
    }
    return items;
}

int ComboSelection(HWND dialog, int id)
{
    return int(::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

bool Enabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

bool Checked(HWND dialog, int id)
{
    return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// After SetClipboardData succeeds, the system owns the memory. On failure the memory is freed
// here. A block that fails does not stop the later ones, and the result reports any failure.
bool PutOnClipboard(const std::vector<std::pair<UINT, std::vector<BYTE>>>& blocks)
{
    if (!::OpenClipboard(nullptr))
        return false;
    bool ok = ::EmptyClipboard() != FALSE;
    for (const auto& block : blocks) {
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, block.second.size());
        void* p = memory ? ::GlobalLock(memory) : nullptr;
        if (!p) {
            ok = false;
            continue;
        }
        std::memcpy(p, block.second.data(), block.second.size());
        ::GlobalUnlock(memory);
        if (!::SetClipboardData(block.first, memory)) {
            ::GlobalFree(memory);
            ok = false;
        }
    }
    ::CloseClipboard();
    return ok;
}

std::vector<BYTE> MakeDib(int width, int height)
{
    // Rows are rounded up to 4 bytes. Width 3 needs 9 bytes and gets (72 + 31) / 32 * 4 = 12.
    const size_t stride = size_t((width * 24 + 31) / 32 * 4);
    // Every pixel byte is 0x80. The header then overwrites the first bytes. There is no colour
    // table, so the pixels follow the header directly.
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * size_t(height), 0x80);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(dib.data(), &header, sizeof header);
    return dib;
}

// If the clipboard cannot be opened, it is left as it is.
ClipboardCleaner::~ClipboardCleaner()
{
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

} // namespace newpicturetest
