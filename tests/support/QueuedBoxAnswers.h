#pragma once
// Message boxes (not file dialogs) of the test's thread answered from a timer (`SetTimer(nullptr, 0, 50,
// testsupport::AnswerBoxes)`): each box that comes is clicked with the next queued button, Cancel
// when none is left (No on a Yes/No question), and the texts of its controls are kept,
// '|' after each. A queued id of a radio button or check box of the box is clicked in it first,
// and the box takes the next queued button after it.
#include <windows.h>
#include <deque>
#include <string>
#include <vector>

namespace testsupport {

inline std::deque<int> g_answers;             // the buttons to press, in order
inline std::vector<std::wstring> g_boxTexts;  // the texts of the boxes that came

inline BOOL CALLBACK AppendBoxText(HWND wnd, LPARAM text)
{
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    *reinterpret_cast<std::wstring*>(text) += std::wstring(buffer) + L"|";
    return TRUE;
}

inline BOOL CALLBACK AnswerQueuedBox(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"answered"))
        return TRUE;
    // A file dialog (a name field, 0x47c or 0x480) is FileDialogAnswers' to answer.
    if (::GetDlgItem(wnd, 0x47c) || ::GetDlgItem(wnd, 0x480))
        return TRUE;
    if (!g_answers.empty()) {
        const HWND choice = ::GetDlgItem(wnd, g_answers.front());
        const LONG kind = choice ? (::GetWindowLongW(choice, GWL_STYLE) & BS_TYPEMASK) : -1;
        if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON || kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
            g_answers.pop_front();
            ::SendMessageW(choice, BM_CLICK, 0, 0);
            return FALSE;
        }
    }
    ::SetPropW(wnd, L"answered", reinterpret_cast<HANDLE>(1));
    std::wstring text;
    ::EnumChildWindows(wnd, AppendBoxText, reinterpret_cast<LPARAM>(&text));
    g_boxTexts.push_back(text);
    // Unasked, the box is refused with the button it has for that: a Yes/No question has no
    // Cancel, and a press of a button it lacks would leave it open, the test waiting on it.
    int button = IDCANCEL;
    if (!g_answers.empty()) {
        button = g_answers.front();
        g_answers.pop_front();
    } else if (!::GetDlgItem(wnd, IDCANCEL) && ::GetDlgItem(wnd, IDNO)) {
        button = IDNO;
    }
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return FALSE;
}

inline void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerQueuedBox, 0);
}

} // namespace testsupport
