#pragma once
// The owner of the framework's modal boxes and dialogs.
#include <windows.h>
#include "AppFrameDef.h"

class CWnd;

namespace appframe {
// The window a modal box raised from the window goes over and holds: its top-level window, and
// from a floating tool window (a floated bar's frame, a palette) the frame that owns it, so that
// the box stays above the frame the user works in and is modal to it.
APPFRAME_API HWND ModalOwnerOf(HWND hWnd);
// The owner of a modal dialog given that parent (null: none named, which is the frame of the
// floating bar the user works in when one is active, else the main window), never the dialog.
APPFRAME_API HWND ModalOwnerFor(const CWnd* dialog, CWnd* parent);
// A modal window gives its owner back: the owner is enabled again (enableOwner: the window had
// disabled it) and then takes the activation from the window, which hides. In the other order
// the system would hand the activation, while the owner is still disabled, to some other window,
// and the frame the user comes back to would take no keys and lose the first click.
APPFRAME_API void ReleaseModalOwner(HWND modal, HWND owner, bool enableOwner);

// While it lives, the modal boxes and dialogs this thread raises go over the window and hold it,
// whichever window's code raises them and whatever parent they name, for as long as the window
// shows and takes input (a dialog raised from such a box goes over the box, as before). For a
// window that covers the screen while other frames' code runs on its behalf: a box left to them
// would go over a frame beneath it, and the window on top would stay live under the box.
class APPFRAME_API BoxesHoldWindow {
public:
    explicit BoxesHoldWindow(HWND owner);
    ~BoxesHoldWindow();
    BoxesHoldWindow(const BoxesHoldWindow&) = delete;
    BoxesHoldWindow& operator=(const BoxesHoldWindow&) = delete;

    // The window of the innermost scope while it shows and takes input, else null.
    static HWND Current();

private:
    HWND m_owner = nullptr;
    BoxesHoldWindow* m_outer = nullptr;
};

// While it lives, the system's dialog that this thread puts up next over the owner (an open, a
// save, a colour or a print dialog) comes up centred over the owner, as the framework's own
// dialogs do. Left to the system it opens on the owner's top left corner, where it hides the
// frame's menu and tool bars for as long as it is up.
class APPFRAME_API SystemDialogOverOwner {
public:
    explicit SystemDialogOverOwner(HWND owner);
    ~SystemDialogOverOwner();
    SystemDialogOverOwner(const SystemDialogOverOwner&) = delete;
    SystemDialogOverOwner& operator=(const SystemDialogOverOwner&) = delete;

private:
    HHOOK m_hook = nullptr;
    HWND m_owner = nullptr;
    bool m_placed = false;
    SystemDialogOverOwner* m_outer = nullptr;
    static LRESULT CALLBACK OnActivate(int code, WPARAM wParam, LPARAM lParam);
};
} // namespace appframe
