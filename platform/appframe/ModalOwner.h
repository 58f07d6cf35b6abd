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
} // namespace appframe
