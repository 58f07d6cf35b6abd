#pragma once
// The combine frame's commands on its view and model, apart from the frame: saving (animated
// GIF, project or flat picture), mail, the clipboard, the flips and the turn of the current
// picture and the canvas background. The view's host (the frame) gives the model, the modified
// flag, the picture list and the image pane; the failures are told to the user here.
#include <windows.h>
#include <functional>
#include <string>
#include "CombineCommandRules.h"

class CCombineView;
class CWnd;
class CZVImage;

namespace combine {

// The save dialog: the GIF filter in animation mode (a name without ".gif" gets it), else the
// program's save filter (a name without an extension gets the chosen type's). It starts in the
// last folder and does not change it. False when cancelled.
bool AskSavePath(CWnd* owner, const wchar_t* title, bool animation, std::wstring& path);
// Writes the combination as kind; a failure is told. The drag ghost is never written.
bool WriteCombination(CCombineView& view, const std::wstring& path, CombineFileKind kind);
// Save (saveAs false: asks only without a path the mode can write) or Save as. True when the file
// was written; the path then becomes the document path, which a failure or a cancel leaves.
bool Save(CWnd* owner, CCombineView& view, bool animation, bool saveAs, std::wstring& documentPath);
// Saves, then mails the saved file; nothing is sent after a failed or cancelled save. True when
// the mail went.
bool Email(CWnd* owner, CCombineView& view, bool animation, std::wstring& documentPath);

// The whole composition at its own size on the clipboard.
bool CopyComposition(CCombineView& view, HWND owner);
// The current picture (the canvas when it is current) on the clipboard.
bool CopyCurrent(CCombineView& view, HWND owner);
// Copies the current picture, then takes it out of the combination as Delete does. Nothing
// changes when the copy failed.
bool CutCurrent(CCombineView& view, HWND owner);
// The clipboard's picture as the current picture. The frame is marked modified only when one was
// pasted.
bool PasteIntoCurrent(CCombineView& view, HWND owner);

// The current picture mirrored (horizontal) or flipped, alpha included; only its cell is made
// again.
bool FlipCurrent(CCombineView& view, bool horizontal);
// The turn dialog on the image pane's picture, which it turns as the user chooses (paneChanged
// repaints the pane); OK makes the turned picture the current one, Cancel puts it back. True on OK.
bool RotateCurrent(CCombineView& view, CZVImage& panePicture, const std::function<void()>& paneChanged, CWnd* owner);

// The canvas from a picture file at the canvas size; a file that does not open is told and
// changes nothing.
bool SetBackgroundPicture(CCombineView& view, const wchar_t* path);
// The canvas of one opaque colour, or transparent.
bool SetBackgroundColour(CCombineView& view, COLORREF colour);
bool SetBackgroundTransparent(CCombineView& view);

} // namespace combine
