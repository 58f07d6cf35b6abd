// The message box: its buttons, its results, Escape, and the check box, driven by posted
// commands while the box runs its modal loop.
#include <string>
#include <vector>
#include "TestApp.h"

namespace {

// Boxes are found by this caption, so no other window on the thread may carry it.
const wchar_t kCaption[] = L"SkinUI message box test";

// What the timer does to the open box, step by step.
struct Script {
    std::vector<std::pair<UINT, WPARAM>> steps;   // message (WM_COMMAND, WM_KEYDOWN, BM_CLICK to the check box,
                                                  // WM_NULL: measure the check box) and wParam
    size_t next = 0;
    // Counts the timer ticks that found the box with steps still left, not separate boxes.
    int boxesSeen = 0;
    RECT check = {};    // the check box and the box's client area, in screen pixels, when measured
    RECT client = {};
};
// The timer procedure gets no user data, so RunBox publishes the running script here and clears it
// afterwards.
Script* g_script = nullptr;

// EnumThreadWindows callback. It stops at the first visible top-level window of the thread that
// has the test caption and writes that handle through data. Returning FALSE ends the enumeration.
BOOL CALLBACK MatchBox(HWND hWnd, LPARAM data)
{
    wchar_t title[64] = {};
    ::GetWindowTextW(hWnd, title, 64);
    if (::IsWindowVisible(hWnd) && wcscmp(title, kCaption) == 0) {
        *reinterpret_cast<HWND*>(data) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Returns null while the box is not up yet, for example on a tick that fires before the box has
// been shown.
HWND FindBox()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), MatchBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs from the box's modal loop every 100 ms. It does nothing before the box is visible or after
// the last step, and it performs at most one step per tick.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = FindBox();
    if (!box || !g_script || g_script->next >= g_script->steps.size())
        return;
    ++g_script->boxesSeen;
    const auto step = g_script->steps[g_script->next++];
    // A WM_NULL step only measures, storing the check box's rect and the box's client rect, both
    // in screen pixels. MapWindowPoints with 2 converts the RECT as its two corner points.
    if (step.first == WM_NULL) {
        ::GetWindowRect(::GetDlgItem(box, static_cast<int>(step.second)), &g_script->check);
        ::GetClientRect(box, &g_script->client);
        ::MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&g_script->client), 2);
    } else if (step.first == BM_CLICK)
        ::PostMessageW(::GetDlgItem(box, static_cast<int>(step.second)), BM_CLICK, 0, 0);
    else if (step.first == WM_KEYDOWN)
        ::PostMessageW(::GetFocus() ? ::GetFocus() : box, WM_KEYDOWN, step.second, 0);
    else
        ::PostMessageW(box, step.first, step.second, 0);
}

int RunBox(UINT type, Script& script, LPCWSTR check = nullptr, BOOL* checked = nullptr)
{
    g_script = &script;
    // A thread timer with no window is dispatched by whatever message loop runs, here the box's
    // modal loop.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, Drive);
    const int result = check ? BCGPMessageBox(nullptr, L"Save changes before continuing ?", kCaption, type, check, checked)
                             : BCGPMessageBox(nullptr, L"Save changes before continuing ?", kCaption, type);
    ::KillTimer(nullptr, timer);
    g_script = nullptr;
    return result;
}

TEST(MessageBoxButtons, TypesAndEscape)
{
    const struct {
        UINT type;
        std::vector<int> buttons;
        int escape;
    } cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, 0},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0},
        {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL},
    };
    for (const auto& c : cases) {
        // Yes/No and Abort/Retry/Ignore have no Cancel button and give 0 for Escape. An OK-only
        // box answers Escape with IDOK.
        EXPECT_EQ(skinui::MessageBoxButtons(c.type), c.buttons) << c.type;
        EXPECT_EQ(skinui::MessageBoxEscapeResult(c.type), c.escape) << c.type;
    }
}

TEST(MessageBoxRun, ReturnsTheButtonPressed)
{
    const struct {
        UINT type;
        UINT message;
        WPARAM wParam;
        int expected;
    } cases[] = {
        {MB_YESNO, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), IDNO},
        {MB_YESNO, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), IDYES},
        {MB_YESNOCANCEL, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), IDCANCEL},
        {MB_OK | MB_ICONEXCLAMATION, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), IDOK},
        {MB_OKCANCEL, WM_CLOSE, 0, IDCANCEL},
        {MB_RETRYCANCEL, WM_COMMAND, MAKEWPARAM(IDRETRY, BN_CLICKED), IDRETRY},
    };
    for (const auto& c : cases) {
        Script script;
        script.steps = {{c.message, c.wParam}};
        // Each case runs a real box with one scripted step. WM_CLOSE on OK/Cancel ends it with
        // IDCANCEL.
        EXPECT_EQ(RunBox(c.type, script), c.expected) << c.type << " " << c.message;
    }
}

TEST(MessageBoxRun, ButtonsThatAreNotThereDoNothing)
{
    Script script;
    // Cancel is not on a Yes/No box: neither the command nor Escape ends it; then No does.
    script.steps = {{WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)}, {WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)},
                    {WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED)}};
    // Commands for buttons the box lacks are ignored. IDCANCEL and IDOK leave the Yes/No box open,
    // and only the third step, IDNO, ends it.
    EXPECT_EQ(RunBox(MB_YESNO, script), IDNO);
}

TEST(MessageBoxRun, EnterPressesTheDefaultButton)
{
    Script script;
    script.steps = {{WM_KEYDOWN, VK_RETURN}};
    // MB_DEFBUTTON2 makes the second button, No, the default, so Enter on the focused control
    // returns IDNO.
    EXPECT_EQ(RunBox(MB_YESNOCANCEL | MB_DEFBUTTON2, script), IDNO);
}

TEST(MessageBoxRun, CheckBoxVariantReturnsItsState)
{
    Script script;
    // Control 100 is the check box as the script addresses it. Clicking it before Yes sets the
    // state returned through checked.
    script.steps = {{BM_CLICK, 100}, {WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED)}};
    BOOL checked = FALSE;
    EXPECT_EQ(RunBox(MB_YESNO, script, L"Apply to all", &checked), IDYES);
    EXPECT_TRUE(checked);

    Script untouched;
    untouched.steps = {{WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED)}};
    checked = TRUE;   // shown checked, left so
    // The value passed in through checked sets the box's first state. Left untouched, that state
    // comes back TRUE.
    EXPECT_EQ(RunBox(MB_YESNO, untouched, L"Apply to all", &checked), IDNO);
    EXPECT_TRUE(checked);
}

TEST(MessageBoxRun, ALongCheckTextBesideTheIconFitsTheBox)
{
    Script script;
    // The first tick measures while the box is up and the second closes it. The rects stay in
    // script after RunBox returns.
    script.steps = {{WM_NULL, 100}, {WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED)}};
    BOOL checked = TRUE;
    RunBox(MB_YESNO | MB_ICONQUESTION, script, L"Always check to see if this program is the default viewer of pictures",
           &checked);
    ASSERT_GT(script.check.right, script.check.left) << "the check box was not measured";
    // The check box must end at least 8 pixels inside the client edge. Both values are in screen
    // pixels.
    EXPECT_LE(script.check.right + 8, script.client.right) << "the check text runs into the box's edge";
}

// A test translator: the program's name, Yes and Cancel map to fixed translations, and any other
// text comes back unchanged, which counts as untranslated.
const wchar_t* ToChinese(const wchar_t* text)
{
    const CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName && wcscmp(text, app->m_pszAppName) == 0)
        return L"\x7A0B\x5E8F";
    return wcscmp(text, L"Yes") == 0 ? L"\x662F" : wcscmp(text, L"Cancel") == 0 ? L"\x53D6\x6D88" : text;
}

TEST(MessageBoxButtons, CaptionsInTheUsersLanguage)
{
    // Without a translator, captions keep their ampersand. ToChinese matches Yes without the
    // ampersand, and its answer replaces the whole caption.
    EXPECT_EQ(skinui::MessageBoxButtonText(IDYES), CString(L"&Yes"));
    skinui::SetMessageBoxTranslator(ToChinese);
    EXPECT_EQ(skinui::MessageBoxButtonText(IDYES), CString(L"\x662F"));
    EXPECT_EQ(skinui::MessageBoxButtonText(IDCANCEL), CString(L"\x53D6\x6D88"));
    EXPECT_EQ(skinui::MessageBoxButtonText(IDNO), CString(L"&No")) << "an untranslated caption keeps its mnemonic";
    // The translator is global, so it is reset for later tests.
    skinui::SetMessageBoxTranslator(nullptr);
}

// A box without a title of its own is titled with the program's name, in the user's language as
// its buttons are; a caller's title is kept.
TEST(MessageBoxButtons, TheProgramsNameTitlesABoxInTheUsersLanguage)
{
    const CWinApp* app = AfxGetApp();
    ASSERT_TRUE(app && app->m_pszAppName);
    // A null caption and an empty caption both fall back to the program's name. A caller's caption
    // is returned as given.
    EXPECT_EQ(skinui::MessageBoxCaption(nullptr), CString(app->m_pszAppName));
    skinui::SetMessageBoxTranslator(ToChinese);
    EXPECT_EQ(skinui::MessageBoxCaption(nullptr), CString(L"\x7A0B\x5E8F"));
    EXPECT_EQ(skinui::MessageBoxCaption(L""), CString(L"\x7A0B\x5E8F"));
    EXPECT_EQ(skinui::MessageBoxCaption(kCaption), CString(kCaption));
    // The program's name as the language files spell it: translated where the language has a
    // name of its own for it, else the program's name as it stands.
    skinui::SetMessageBoxTitle(L"Lumivo Tools");
    skinui::SetMessageBoxTranslator([](const wchar_t* text) -> const wchar_t* {
        return std::wstring(text) == L"Lumivo Tools" ? L"Lumivo \x56FE\x7247\x5DE5\x5177" : text;
    });
    EXPECT_EQ(skinui::MessageBoxCaption(nullptr), CString(L"Lumivo \x56FE\x7247\x5DE5\x5177"));
    // With an identity translator the set title has no translation, so the caption falls back to
    // the application's name rather than the set title.
    skinui::SetMessageBoxTranslator([](const wchar_t* text) -> const wchar_t* { return text; });
    EXPECT_EQ(skinui::MessageBoxCaption(nullptr), CString(app->m_pszAppName)) << "English keeps the program's name";
    // Both global settings are cleared, so other tests see the defaults.
    skinui::SetMessageBoxTitle(nullptr);
    skinui::SetMessageBoxTranslator(nullptr);
}

} // namespace
