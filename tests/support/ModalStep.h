#pragma once
// A modal window of the test's thread driven by one step: while a ModalStep lives, a timer offers
// each visible top-level dialog window (class "#32770") to the step until the step takes one
// (returns true). Run the call that opens the window inside its scope. Answerers of message boxes
// skip the window the step took (it carries the property "answered").
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <utility>

namespace testsupport {

class ModalStep {
public:
    explicit ModalStep(std::function<bool(HWND)> step) : m_step(std::move(step))
    {
        Current() = this;
        m_timer = ::SetTimer(nullptr, 0, 40, Tick);
    }
    ~ModalStep()
    {
        ::KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

    bool Done() const { return m_done; }

    // The current page of a property sheet (the sheet itself for any other dialog).
    static HWND CurrentPage(HWND sheet)
    {
        const HWND page = reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        return page ? page : sheet;
    }

private:
    static ModalStep*& Current()
    {
        static ModalStep* current = nullptr;
        return current;
    }
    static BOOL CALLBACK Offer(HWND wnd, LPARAM)
    {
        ModalStep* self = Current();
        wchar_t cls[64] = {};
        ::GetClassNameW(wnd, cls, 64);
        if (!self || !::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"answered"))
            return TRUE;
        ::SetPropW(wnd, L"answered", reinterpret_cast<HANDLE>(1));
        if (!self->m_step(wnd)) {
            ::RemovePropW(wnd, L"answered");
            return TRUE;
        }
        self->m_done = true;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ModalStep* self = Current();
        if (self && !self->m_done && !self->m_busy) {
            self->m_busy = true;   // a step that pumps must not be offered the window again
            ::EnumThreadWindows(::GetCurrentThreadId(), Offer, 0);
            self->m_busy = false;
        }
    }

    std::function<bool(HWND)> m_step;
    UINT_PTR m_timer = 0;
    bool m_done = false;
    bool m_busy = false;
};

} // namespace testsupport
