#pragma once
// FileCommands: the browser's commands on files: add a favourite folder, print, e-mail, and
// copy or move to the folder selected in the tree, to a favourite or to a picked folder, with
// the last copy or move kept so that "Last operate" repeats it. The list's commands take its
// selection (or the hovered item); the viewer calls the same commands with its own paths.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "FavoriteDialogFn.h"
#include "FavoriteFolder.h"

class CPictureListView;
class CKQPrintWnd;

enum class CopyOrMove { Copy, Move };

// What the commands reach; the application wires the main frame's parts, tests their own.
struct FileCommandPlaces {
    CPictureListView* list = nullptr;
    CKQPrintWnd* printWnd = nullptr;
    CFavoriteFolder* favorites = nullptr;            // the tree's
    std::function<std::wstring()> treeFolder;        // the folder selected in the tree; empty: none
    std::function<std::wstring()> picturesFolder;    // the tree's Pictures item: the first target
    std::function<void(ST_FavFolder*)> showFavorite; // the tree lists a new favourite
    std::function<void()> afterMove;                 // tool bar and details pane catch up
    std::function<HMENU()> exportMenu;
    // The folder whose pictures are on show (the viewer's picture's, else the list's): a move
    // into it is offered only for the list's pictures from its sub-folders.
    std::function<std::wstring()> shownFolder;
    std::function<bool()> viewerShown; // the commands take the viewer's picture
    HWND owner = nullptr;
    HICON icon = nullptr;
};

// What one copy or move did.
struct CopyMoveResult {
    // AlreadyThere: a move whose every path is in the target already; nothing was handed over.
    enum Outcome { NotRun, Done, Failed, AlreadyThere } outcome = NotRun;
    std::vector<std::wstring> taken; // the paths handed to the shell
    std::vector<std::wstring> gone;  // after a move: the paths whose files left
    // The paths that were given a name of their own in the target, their name taken there, with
    // the path each has now.
    std::vector<std::pair<std::wstring, std::wstring>> renamed;
    // The paths left where they were for a link at or below them, with that link.
    std::vector<std::pair<std::wstring, std::wstring>> kept;
};

class FileCommands {
public:
    FileCommands();

    FileCommandPlaces places;
    // What the user is asked and told; tests put their own answers in place.
    std::function<int(const wchar_t* text, const wchar_t* caption, UINT type)> messageBox;
    std::function<void(const wchar_t* text, int style)> note;
    std::function<bool(std::wstring& folder)> pickFolder;
    std::function<bool()> confirmMove; // AskToMove unless a test answers
    // "This operation will move your files!" with what it moves and "Do you want to continue ?",
    // Yes and No.
    bool AskToMove();
    // The favourite dialog, filled with the folder, name and icon, which it changes on OK.
    FavoriteDialogFn favoriteDialog;

    // Copy and move. A command with paths acts on them (the viewer's picture) and tells nothing;
    // without, on the list's selection or hovered item, with a note of the result. id is one of
    // the "Copy to" (32991-33010) or "Move to" (33011-33030) entries.
    CopyMoveResult ToFavorite(UINT id);
    CopyMoveResult ToFavorite(UINT id, const std::vector<std::wstring>& paths);
    CopyMoveResult ToPickedFolder(CopyOrMove operation);
    CopyMoveResult ToPickedFolder(CopyOrMove operation, const std::vector<std::wstring>& paths);
    CopyMoveResult RepeatLast();
    CopyMoveResult RepeatLast(const std::vector<std::wstring>& paths);

    // The hovered folder becomes a favourite through the dialog; false when none was added.
    bool AddFavorite();
    bool AddFavorite(const std::wstring& folder);
    // Print and mail the current picture, or the pictures given; nothing to act on gives the
    // note "Please select a picture file" and false.
    bool Print();
    bool Print(const std::wstring& path);
    // The first of the paths that reads as a picture is printed; those before it that do not
    // are named in a note. False when none printed.
    bool Print(const std::vector<std::wstring>& paths);
    bool EMail();
    bool EMail(const std::vector<std::wstring>& paths);

    // The Export menu's copy and move lists, the first target named when there is none yet.
    // Each entry keeps the folder its text names, whatever the favourites do until the menu is
    // built again.
    void UpdateMenus();
    // The folder of a "Copy to" or "Move to" entry; empty when it has none (no folder selected
    // in the tree, a favourite removed since).
    std::wstring EntryFolder(UINT id, std::wstring* name = nullptr) const;
    // Whether the menu offers the entry: it names a folder, and a move does not name the folder
    // shown.
    bool Offers(UINT id) const;
    // Whether the menu offers "Last operate": as for the entries, a move does not name the
    // folder shown.
    bool OffersLast() const;
    // The lines the note of a copy or move adds for each file given a name of its own, each
    // after a line break; empty when none was.
    static std::wstring RenamedText(const CopyMoveResult& result);
    // The note for a move that left everything where it was.
    std::wstring AlreadyThereText(const std::vector<std::wstring>& paths) const;

    // The window the commands' questions, picker and notes go over until cleared (null: the
    // owner of places): the viewer's, for the commands it starts, so that it waits for them.
    HWND boxOwner = nullptr;
    HWND Owner() const { return boxOwner ? boxOwner : places.owner; }

    CopyOrMove lastOperation = CopyOrMove::Copy;
    std::wstring lastTarget;
    // Whether a list command with nothing selected takes the item under the pointer: true when
    // the menu was opened on an item, false from the tool bar, which the pointer is on.
    bool hoverCounts = true;

private:
    // Reads in what a copy or move put into the folder the list shows; false for another target.
    bool ReadShownFolderAgain();
    // How "Last operate" names lastTarget.
    std::wstring m_lastTargetName;
    // The folders the menu's entries name as it was built last: the tree's, then the favourites'.
    std::wstring m_menuTreeFolder;
    std::vector<std::wstring> m_menuFavorites;
    bool m_menuBuilt = false;
    // What the command under way acts on, named in its question and its folder picker.
    std::vector<std::wstring> m_pending;
    std::vector<std::wstring> m_taken; // what the list's command under way took
    std::wstring m_pickTitle;
    std::wstring PendingText() const;
    // Whether a move into folder does something for what the commands take now: the folder
    // shown is no target, except for the list's pictures from its sub-folders.
    bool OffersMoveInto(const std::wstring& folder) const;
    std::wstring FirstEntryFolder() const;
    bool ChooseFavorite(UINT id);
    bool ChoosePickedFolder(CopyOrMove operation);
    void SetTarget(CopyOrMove operation, const std::wstring& folder, const std::wstring& name);
    bool EnsureTarget();
    // Takes what the command acts on first, the list's or the paths given, then the target.
    CopyMoveResult Run(const std::vector<std::wstring>* paths, const std::function<bool()>& chooseTarget);
    CopyMoveResult RunShell(const std::vector<std::wstring>& paths);
    std::vector<std::wstring> TakeFromList() const;
    void DeselectTaken(const std::vector<std::wstring>& taken);
    void AfterListOperation(const CopyMoveResult& result);
};
