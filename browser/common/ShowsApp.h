#pragma once
// IShowsApp: the browser's application as the windows its main frame hosts see it (the picture
// list and the viewer), the one way they reach the program around them; the application object
// implements it. It gives the program's icon, the main frame's status bar, full screen and tool
// bar as the list asks for them, the viewer's start and what the list tells an open viewer, the
// Export menu, the Options dialog, the editor's install dialog and the viewer's settings.
#include <windows.h>
#include <string>
#include <vector>
#include "ViewerSettings.h"

class CPoint;
class CWnd;

class IShowsApp {
public:
    virtual ~IShowsApp() = default;
    // The program's icon for a caption or a note; null before it was loaded.
    virtual HICON AppIcon() const = 0;

    // ---- the main frame, as the picture list it hosts asks (list: the list asking) ----
    // The status bar's counts of the folder shown, once the frame is made; nothing when the
    // list's parent is not the main frame.
    virtual void UpdateFolderInfo(CWnd* list) = 0;
    // Full screen on or off, as Enter in the list switches it; likewise.
    virtual void ToggleFullScreen(CWnd* list) = 0;
    // The tool bar's second row folds back when the pointer opened it; likewise.
    virtual void FoldToolBar(CWnd* list) = 0;
    // A running batch's progress in percent (-1 hides the bar), and the picture it is at
    // (atPicture) or a note, told to the list's parent.
    virtual void ShowBatchProgress(CWnd* list, int percent) = 0;
    virtual void ShowBatchText(CWnd* list, const wchar_t* text, bool atPicture) = 0;
    // The viewer opened over the main frame on item index of the list, in full screen when the
    // frame is; nothing when the list's parent is not the main frame.
    virtual void OpenViewer(CWnd* list, int index) = 0;
    // The Export menu at the screen point, its commands going to owner: Add Favorite for a
    // folder (favorites), else Print and EMail. Opened on an item (forItem), its copy and move
    // take the item under the pointer when nothing is selected; opened elsewhere (the tool bar)
    // only the selection: the pointer has left the items.
    virtual void ShowExportMenu(CWnd* owner, CPoint at, bool favorites, bool forItem) = 0;
    // The dialog shown instead of a start of the editor when it is not installed.
    virtual void ShowInstallDialog() = 0;

    // ---- the open viewer, as the list tells it of its changes (nothing while none is open) ----
    // The list holds its items: a viewer opened on a file takes its place among them, and with
    // forgetStartupFile (the scan of its folder ended) no longer waits for a later one.
    virtual void ViewerTakesListPosition(bool forgetStartupFile) = 0;
    // The thumbnail of list item index was loaded: the viewer's strip shows it when it has it.
    virtual void ViewerIconLoaded(int index) = 0;
    // The viewer's frame while it is up and shown, else null: what the viewer causes (the
    // list's questions on its picture among them) goes over it, so that it waits for them.
    virtual HWND ShownViewerWindow() = 0;

    // ---- the viewer's settings ----
    // As loaded at start and changed by the options, with the slide show's tunes.
    virtual ViewerSettings& GetViewerSettings() = 0;
    virtual std::vector<std::wstring>& BackgroundMusic() = 0;
    // Whether the program shows one picture alone: its main frame stays hidden and closes with
    // the viewer. The viewer's Folder button clears it.
    virtual bool& ViewerOnly() = 0;
    // Whether the viewer opens maximized ("ShowMaxFullPic").
    virtual bool& ViewerMaximized() = 0;
    // The Options dialog over parent.
    virtual void ShowOptions(CWnd* parent) = 0;
};

// The application's, or null in a program whose application is none.
IShowsApp* GetShowsApp();
