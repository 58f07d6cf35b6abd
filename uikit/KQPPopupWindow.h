#pragma once
// Pop-up notes: at most one a second (a plain one within the second is dropped quietly), each
// closing itself after its time. The library keeps the open notes so that a program can close
// them all when it ends.
#include "SkinUI.h"
#include "ZVUILibDef.h"

// Shows text and icon for the seconds (0: until closed) at the screen point, or at the default
// place when place is null. Returns the note's window, or null when none was shown.
ZVUILIB_API HWND PopupNotifyWnd(const wchar_t* text, int seconds, HICON icon, CPoint* place);
// As PopupNotifyWnd, for a note the user must see (the end of a run, a refusal): within the
// second after the last note it waits for its turn instead of being dropped. Every such note is
// shown, one a second in the order given, where it was to be shown; one whose text a waiting
// note has already is shown once.
ZVUILIB_API void PopupNotifyWndQueued(const wchar_t* text, int seconds, HICON icon, CPoint* place);

// A note that, once listed among the open notes, deletes itself when its window goes.
class ZVUILIB_API CKQPPopupWindow : public CBCGPPopupWindow {
protected:
    void PostNcDestroy() override;
};

// Destroys every open note and forgets the waiting ones.
ZVUILIB_API void CloseAllPopupWnd();
// Destroys the open notes that show the text, and forgets a waiting one that would: a note
// about a state that has ended ("Batch task is running") goes with it.
ZVUILIB_API void ClosePopupWnd(const wchar_t* text);
// Destroys the note PopupNotifyWnd returned, if it is still open; whatever its text now reads.
ZVUILIB_API void ClosePopupNote(HWND window);
// The clock of the one-a-second rule and of the notes' closing (GetTickCount; null puts it
// back); returns the one before.
ZVUILIB_API CBCGPPopupWindow::Clock SetPopupNotifyClock(CBCGPPopupWindow::Clock clock);

namespace popupnotify {
// The one-a-second rule on a 32-bit tick count that wraps.
class ZVUILIB_API Throttle {
public:
    // True, and the time kept, when no note was shown yet or the last is 1000 ms old.
    bool Pass(DWORD now);
    // Milliseconds until Pass would let a note through; 0 when it would now.
    DWORD Wait(DWORD now) const;

private:
    bool m_shown = false;
    DWORD m_last = 0;
};
} // namespace popupnotify
