// The language chooser: its rows from the language files, the count, sorting, the OK button's
// state and the buttons that apply a language.
#include <algorithm>
#include <gtest/gtest.h>
#include "DlgLangList.h"
#include "LangTestSupport.h"
#include "ZVUILibApp.h"
#include "ZVUILibAppIds.h"

namespace {

// RegistryValueGuard restores this value after each test; ShippedLanguagesAndTheButtons also reads
// it back after English is applied.
const wchar_t kLanguageValue[] = L"HKCU\\Software\\Lumivo\\Language";

// The chooser as a modeless dialog over the library's resources; the language state and its
// registry value are put back afterwards.
class LanguageChooser : public ::testing::Test {
protected:
    // The name in use before the test, reselected in TearDown.
    void SetUp() override { m_before = GetLanguageName(true); }
    // The window is destroyed before the object that owns it is freed; the shipped Language.lst is
    // reloaded because a test may have loaded another list, and only then is the earlier language
    // reselected.
    void TearDown() override
    {
        if (m_dialog && m_dialog->m_hWnd)
            m_dialog->DestroyWindow();
        m_dialog.reset();
        CZVUILibApp::GetInstance().m_langTable.LoadLanguageList((CZVUILibApp::GetLanguageFolder() + L"Language.lst").GetString());
        SelectLanguage(m_before.c_str());
    }
    // A null folder opens the chooser over the shipped language files; a failed Create is
    // reported, but the dialog is still returned.
    CDlgLangList& Open(const wchar_t* folder)
    {
        m_dialog.reset(new CDlgLangList(nullptr, folder));
        EXPECT_TRUE(m_dialog->Create(IDD_LANG_LIST));
        return *m_dialog;
    }
    // Each row is its two columns joined by a slash; every row's item data must point at a string
    // equal to its first column.
    std::vector<std::wstring> Rows()
    {
        std::vector<std::wstring> rows;
        for (int i = 0; i < m_dialog->m_wndList.GetItemCount(); ++i) {
            rows.push_back(std::wstring(m_dialog->m_wndList.GetItemText(i, 0)) + L"/" + std::wstring(m_dialog->m_wndList.GetItemText(i, 1)));
            EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(m_dialog->m_wndList.GetItemData(i))),
                      std::wstring(m_dialog->m_wndList.GetItemText(i, 0)));
        }
        return rows;
    }
    std::wstring CountText()
    {
        wchar_t text[64] = {};
        m_dialog->GetDlgItemText(IDC_LANG_COUNT, text, 64);
        return text;
    }
    // Builds the expected text from the translated format, so it matches in whatever language is
    // in effect.
    static std::wstring Count(int languages)
    {
        wchar_t text[64] = {};
        swprintf(text, 64, TranslateString(L"%d Languages"), languages);
        return text;
    }

    // Members are destroyed in reverse order and after TearDown, so the folder goes first and the
    // guard restores the registry value after SelectLanguage has written it.
    appframe::ModuleScope m_scope{GetZVUILibModule()};
    RegistryValueGuard m_guard{kLanguageValue};
    std::wstring m_before;
    std::unique_ptr<CDlgLangList> m_dialog;
    TempFolder m_folder;
};

// Each .txt file gives one row: listed ones take their second column from Language.lst, and the
// unlisted one repeats its name; notes.lst gives no row. The count of 4 is the three files plus
// English, which has no file here.
TEST_F(LanguageChooser, ARowPerFileAndEnglishCounted)
{
    ASSERT_TRUE(PutUtf16(m_folder.At(L"Language.lst"), L"German|Deutsch|0407\r\nFrench|Fran\u00E7ais|040C\r\n"));
    for (const wchar_t* name : {L"German.txt", L"French.txt", L"Unlisted.txt"})
        ASSERT_TRUE(PutUtf16(m_folder.At(name), L""));
    ASSERT_TRUE(PutUtf16(m_folder.At(L"notes.lst"), L""));
    ASSERT_TRUE(LoadLanguageList(m_folder.At(L"Language.lst").c_str()));

    CDlgLangList& dialog = Open(m_folder.Root().c_str());
    std::vector<std::wstring> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"French/Fran\u00E7ais", L"German/Deutsch", L"Unlisted/Unlisted"}));
    EXPECT_EQ(CountText(), Count(4));

    dialog.m_wndList.Sort(0);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"French/Fran\u00E7ais", L"German/Deutsch", L"Unlisted/Unlisted"}));

    // OK stays disabled until a row is selected; row 1 after sorting is German, and OK applies it
    // to both names.
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    dialog.m_wndList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_STREQ(GetLanguageName(true), L"German");
    EXPECT_STREQ(GetLanguageName(false), L"German");
    dialog.m_wndList.SetItemState(1, 0, LVIS_SELECTED);
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
}

TEST_F(LanguageChooser, ShippedLanguagesAndTheButtons)
{
    CDlgLangList& dialog = Open(nullptr);
    std::vector<std::wstring> rows = Rows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"English/English", L"Simplified Chinese/\u7B80\u4F53\u4E2D\u6587"}));
    EXPECT_EQ(CountText(), Count(2)); // English has a file, so it is not counted twice

    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LANG_ENGLISH, BN_CLICKED));
    EXPECT_STREQ(GetLanguageName(true), L"English");
    ALT::TString<wchar_t, 0, 8> stored;
    EXPECT_TRUE(RegQueryString(kLanguageValue, stored, nullptr));
    EXPECT_STREQ(stored.GetString(), L"English");
    EXPECT_FALSE(dialog.IsWindowVisible()); // ended with OK

    // The Auto button sets the language name to Auto.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LANG_AUTO, BN_CLICKED));
    EXPECT_STREQ(GetLanguageName(true), L"Auto");
}

// The language chooser shown by this thread, or null.
HWND ShownChooser()
{
    // Only a visible window that holds the language list counts, so a hidden window is not taken
    // for the chooser.
    return testsupport::FindThreadWindow(GetCurrentThreadId(),
                                         [](HWND hwnd) { return IsWindowVisible(hwnd) && GetDlgItem(hwnd, IDC_LANG_LIST); });
}

// The chooser run as the programs run it: a row double-clicked (which applies it at once), then
// Cancel. The programs refresh their texts when a language comes back, so one must.
TEST_F(LanguageChooser, CancelAfterADoubleClickStillReportsTheLanguageInEffect)
{
    // Starting from English makes the change to Simplified Chinese observable.
    SelectLanguage(L"English");
    // The timer callback captures nothing, so the flag it sets is static and is reset before each
    // run.
    static bool s_clicked;
    s_clicked = false;
    // The timer fires inside the modal loop of ShowSelectLanguage and keeps firing until the
    // chooser is shown, then kills itself.
    testsupport::SetThreadTimer(100, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND found = ShownChooser();
        auto* dialog = dynamic_cast<CDlgLangList*>(CWnd::FromHandlePermanent(found));
        if (!dialog)
            return;
        KillTimer(nullptr, id);
        for (int i = 0; i < dialog->m_wndList.GetItemCount(); ++i)
            if (dialog->m_wndList.GetItemText(i, 0) == CString(L"Simplified Chinese")) {
                dialog->m_wndList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
                NMITEMACTIVATE click = {};
                click.hdr = {dialog->m_wndList.m_hWnd, IDC_LANG_LIST, UINT(NM_DBLCLK)};
                click.iItem = i;
                // Sends the double-click notice the list control would send, for the selected row.
                dialog->SendMessage(WM_NOTIFY, IDC_LANG_LIST, reinterpret_cast<LPARAM>(&click));
                s_clicked = true;
            }
        // Posted rather than sent, so the cancel is handled after the double-click's handling has
        // returned.
        dialog->PostMessage(WM_COMMAND, IDCANCEL);
    });
    // Returns the language in effect after the chooser closes, or null when it closed without a
    // change.
    const wchar_t* shown = ShowSelectLanguage();
    ASSERT_TRUE(s_clicked);
    ASSERT_NE(shown, nullptr) << "the double-click's language is in effect";
    EXPECT_STREQ(shown, GetLanguageName(false));
    EXPECT_STREQ(GetLanguageName(true), L"Simplified Chinese");

    // Cancel alone changes nothing and says so.
    testsupport::SetThreadTimer(100, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND found = ShownChooser();
        if (!found)
            return;
        KillTimer(nullptr, id);
        PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(ShowSelectLanguage(), nullptr);
    EXPECT_STREQ(GetLanguageName(true), L"Simplified Chinese");
}

} // namespace
