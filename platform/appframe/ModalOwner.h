#pragma once
// The owner of the framework's modal boxes and dialogs.
#include <windows.h>

namespace appframe {
// The window a modal box raised from the window goes over and holds: its top-level window, and
// from a floating tool window (a floated bar's frame, a palette) the frame that owns it, so that
// the box stays above the frame the user works in and is modal to it.
HWND ModalOwnerOf(HWND hWnd);
} // namespace appframe
