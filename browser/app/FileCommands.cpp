#include "FileCommands.h"
#include <algorithm>
#include "BatchCommands.h"
#include "BrowserUtil.h"
#include "CopyMoveRules.h"
#include "ExportMenu.h"
#include "KQPPopupWindow.h"
#include "KQPrintWnd.h"
#include "LocalFileIO.h"
#include "LumivoShowsIds.h"
#include "PathFunc.h"
#include "PictureListView.h"
#include "RecycleBin.h"
#include "ShellService.h"
#include "ZVUILibApp.h"

namespace {

const UINT WM_LIST_REFRESH = 0x700;

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

const wchar_t* OperationWord(CopyOrMove operation)
{
    return TranslateString(operation == CopyOrMove::Move ? L"Move to" : L"Copy to");
}

// The favourite at a position of the list, in the order the tree and the menus show them.
const ST_FavFolder* FavoriteAt(CFavoriteFolder& favorites, int index)
{
    int i = 0;
    for (auto it = favorites.GetFolders().Begin(); !it.IsEnd(); it.Next(), ++i)
        if (i == index)
            return &it.GetValue();
    return nullptr;
}

} // namespace

FileCommands::FileCommands()
{
    messageBox = [this](const wchar_t* text, const wchar_t* caption, UINT type) {
        return BCGPMessageBox(Owner(), text, caption, type);
    };
    note = [this](const wchar_t* text, int style) { PopupNotifyWnd(text, style, places.icon, nullptr); };
    pickFolder = [this](std::wstring& folder) {
        wchar_t path[MAX_PATH] = {};
        if (!SelectFolder(path, Owner(), m_pickTitle.empty() ? nullptr : m_pickTitle.c_str()))
            return false;
        folder = path;
        return true;
    };
    confirmMove = [this] { return AskToMove(); };
}

bool FileCommands::AskToMove()
{
    std::wstring question = ContinueQuestion(L"This operation will move your files");
    const std::wstring what = PendingText();
    if (!what.empty()) {
        const size_t line = question.find(L'\n');
        question.insert(line == std::wstring::npos ? question.size() : line, L"\n" + what);
    }
    return messageBox(question.c_str(), TranslateString(L"Move to"), kContinueQuestionStyle) == IDYES;
}

namespace {

// One file or folder by its name, several by their number.
std::wstring ItemsText(const std::vector<std::wstring>& paths)
{
    if (paths.empty())
        return std::wstring();
    if (paths.size() == 1) {
        const std::wstring& path = paths[0];
        const size_t slash = path.find_last_of(L"\\/");
        return L"\"" + (slash == std::wstring::npos ? path : path.substr(slash + 1)) + L"\"";
    }
    return std::to_wstring(paths.size()) + L" " + TranslateString(L"Files(Folders)");
}

} // namespace

std::wstring FileCommands::PendingText() const
{
    return ItemsText(m_pending);
}

// ---- choosing the target ----

std::wstring FileCommands::EntryFolder(UINT id, std::wstring* name) const
{
    const bool move = id >= ID_MOVE_FAVORITE && id <= ID_MOVE_FAVORITE_LAST;
    if (!move && (id < ID_COPY_FAVORITE || id > ID_COPY_FAVORITE_LAST))
        return std::wstring();
    const UINT first = move ? ID_MOVE_FAVORITE : ID_COPY_FAVORITE;
    if (id == first) {
        const std::wstring folder = FirstEntryFolder();
        if (name)
            *name = TargetFolderName(folder);
        return folder;
    }
    if (!places.favorites)
        return std::wstring();
    // The favourites are ordered by name: an entry stands for the folder it was built for, and
    // for nothing once that folder is no favourite any more.
    const int count = places.favorites->GetFolders().GetCount();
    const int index = FavoriteIndexForCommand(id, first + 1, m_menuBuilt ? int(m_menuFavorites.size()) : count);
    if (index < 0)
        return std::wstring();
    if (!m_menuBuilt) {
        const ST_FavFolder* favorite = FavoriteAt(*places.favorites, index);
        if (favorite && name)
            *name = favorite->name.GetString();
        return favorite ? std::wstring(favorite->path.GetString()) : std::wstring();
    }
    const std::wstring& folder = m_menuFavorites[size_t(index)];
    for (auto it = places.favorites->GetFolders().Begin(); !it.IsEnd(); it.Next())
        if (_wcsicmp(it.GetValue().path.GetString(), folder.c_str()) == 0) {
            if (name)
                *name = it.GetValue().name.GetString();
            return folder;
        }
    return std::wstring();
}

// The first entry of each list: the folder selected in the tree, or without one the last
// target. It reads and acts on the same folder.
std::wstring FileCommands::FirstEntryFolder() const
{
    const std::wstring tree = places.treeFolder ? places.treeFolder() : std::wstring();
    return tree.empty() ? lastTarget : tree;
}

bool FileCommands::ChooseFavorite(UINT id)
{
    const bool move = id >= ID_MOVE_FAVORITE && id <= ID_MOVE_FAVORITE_LAST;
    std::wstring name;
    const std::wstring folder = EntryFolder(id, &name);
    if (folder.empty())
        return false;
    if (move && confirmMove && !confirmMove())
        return false;
    SetTarget(move ? CopyOrMove::Move : CopyOrMove::Copy, folder, name);
    return true;
}

bool FileCommands::ChoosePickedFolder(CopyOrMove operation)
{
    std::wstring folder;
    // The picker says what goes where it points.
    m_pickTitle = PendingText();
    if (!m_pickTitle.empty())
        m_pickTitle += std::wstring(L"\n") + OperationWord(operation);
    const bool picked = pickFolder && pickFolder(folder);
    m_pickTitle.clear();
    if (!picked || folder.empty())
        return false;
    SetTarget(operation, folder, TargetFolderName(folder));
    return true;
}

void FileCommands::SetTarget(CopyOrMove operation, const std::wstring& folder, const std::wstring& name)
{
    lastOperation = operation;
    lastTarget = folder;
    m_lastTargetName = name;
    SetCopyToMenuText(places.exportMenu ? places.exportMenu() : nullptr, OperationWord(operation), name.c_str());
}

bool FileCommands::EnsureTarget()
{
    if (lastTarget.empty())
        return false;
    if (IsFolder(lastTarget))
        return true;
    std::wstring question = lastTarget + L"\n" + TranslateString(L"Do you want to create");
    if (messageBox(question.c_str(), TranslateString(L"This folder does not exist"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (GetLocalFileIO().MakeDirTree(lastTarget.c_str()) || IsFolder(lastTarget))
        return true;
    std::wstring text = std::wstring(TranslateString(L"Fail to create this folder")) + L" !\r\n" + lastTarget;
    messageBox(text.c_str(), TranslateString(L"Error"), MB_OK | MB_ICONERROR);
    return false;
}

// ---- running it ----

CopyMoveResult FileCommands::ToFavorite(UINT id)
{
    return Run(nullptr, [this, id] { return ChooseFavorite(id); });
}

CopyMoveResult FileCommands::ToFavorite(UINT id, const std::vector<std::wstring>& paths)
{
    return Run(&paths, [this, id] { return ChooseFavorite(id); });
}

CopyMoveResult FileCommands::ToPickedFolder(CopyOrMove operation)
{
    return Run(nullptr, [this, operation] { return ChoosePickedFolder(operation); });
}

CopyMoveResult FileCommands::ToPickedFolder(CopyOrMove operation, const std::vector<std::wstring>& paths)
{
    return Run(&paths, [this, operation] { return ChoosePickedFolder(operation); });
}

CopyMoveResult FileCommands::RepeatLast()
{
    return Run(nullptr, [] { return true; });
}

CopyMoveResult FileCommands::RepeatLast(const std::vector<std::wstring>& paths)
{
    return Run(&paths, [] { return true; });
}

CopyMoveResult FileCommands::Run(const std::vector<std::wstring>* paths, const std::function<bool()>& chooseTarget)
{
    // A batch reads and writes the pictures of the folder: nothing is copied or moved under
    // it, from whichever menu or window the command came; the list says why.
    CPictureListView* list = places.list;
    if (list && list->GetSafeHwnd() && list->IsOperateDisabled(1))
        return CopyMoveResult();
    // What the command acts on is fixed when it starts: a picker or a question may take a while,
    // and the pointer goes elsewhere meanwhile.
    const std::vector<std::wstring> taken = paths ? *paths : TakeFromList();
    m_pending = taken;
    const bool chosen = chooseTarget();
    m_pending.clear();
    // With nothing to act on the target is still chosen, and nothing more happens.
    if (!chosen || !EnsureTarget() || (!paths && taken.empty()))
        return CopyMoveResult();
    if (paths) {
        // The viewer's picture copied (or moved up from a sub-folder) into the folder the list
        // shows: the list reads it in, as after the list's own copy.
        const CopyMoveResult result = RunShell(*paths);
        if (result.outcome == CopyMoveResult::Done)
            ReadShownFolderAgain();
        return result;
    }
    if (lastOperation == CopyOrMove::Copy)
        DeselectTaken(taken);
    const CopyMoveResult result = RunShell(taken);
    m_taken = taken;
    AfterListOperation(result);
    m_taken.clear();
    return result;
}

bool FileCommands::Offers(UINT id) const
{
    const std::wstring folder = EntryFolder(id);
    if (folder.empty())
        return false;
    const bool move = id >= ID_MOVE_FAVORITE && id <= ID_MOVE_FAVORITE_LAST;
    return !move || OffersMoveInto(folder);
}

bool FileCommands::OffersLast() const
{
    return lastOperation != CopyOrMove::Move || lastTarget.empty() || OffersMoveInto(lastTarget);
}

bool FileCommands::OffersMoveInto(const std::wstring& folder) const
{
    const std::wstring shown = places.shownFolder ? places.shownFolder() : std::wstring();
    // Asked as the menu opens, for every favourite: a share is never asked (the move itself is).
    if (shown.empty() || !IsSameFolderWithoutWaiting(folder, shown))
        return true;
    // The list with its sub-folders shows pictures that are not in the folder itself: for them
    // the move is real. The viewer's picture is in its folder.
    if (places.viewerShown && places.viewerShown())
        return false;
    const std::vector<std::wstring> taken = TakeFromList();
    return std::any_of(taken.begin(), taken.end(), [&](const std::wstring& path) { return !IsDirectlyIn(folder, path); });
}

std::wstring FileCommands::RenamedText(const CopyMoveResult& result)
{
    std::wstring text;
    for (const auto& renamed : result.renamed) {
        wchar_t line[2 * MAX_PATH + 128] = {};
        _snwprintf(line, sizeof line / sizeof line[0] - 1, TranslateString(L"The name %s was taken: the file is now %s"),
                   GetFileNamePart(renamed.first.c_str()), GetFileNamePart(renamed.second.c_str()));
        text += L"\r\n";
        text += line;
    }
    return text;
}

std::wstring FileCommands::AlreadyThereText(const std::vector<std::wstring>& paths) const
{
    return ::AlreadyThereText(paths, lastTarget);
}

CopyMoveResult FileCommands::RunShell(const std::vector<std::wstring>& paths)
{
    CopyMoveResult result;
    PathSet set;
    const bool move = lastOperation == CopyOrMove::Move;
    bool alreadyThere = false;
    for (const std::wstring& path : paths) {
        if (path.empty())
            continue;
        // Moved into its own folder a file would only take a tilde name of its own.
        if (move && IsDirectlyIn(lastTarget, path)) {
            alreadyThere = true;
            continue;
        }
        set.Insert(BrowserString(path.c_str()));
        result.taken.push_back(path);
    }
    if (result.taken.empty()) {
        if (alreadyThere)
            result.outcome = CopyMoveResult::AlreadyThere;
        return result;
    }
    SHFILEOPSTRUCTW op;
    InitShellFileOp(op);
    op.hwnd = Owner();
    const bool ok = ShellFileOperation(op, lastTarget.c_str(), set, move, true, &result.renamed, &result.kept);
    result.outcome = ok ? CopyMoveResult::Done : CopyMoveResult::Failed;
    // Only the names the files really took.
    result.renamed.erase(std::remove_if(result.renamed.begin(), result.renamed.end(),
                                        [](const std::pair<std::wstring, std::wstring>& r) { return !Exists(r.second); }),
                         result.renamed.end());
    // Even a failed move may have moved some of them.
    if (move)
        result.gone = PathsMovedAway(result.taken, Exists);
    return result;
}

// The selected items, folders first as the list orders them, else the hovered item when the
// menu stood for it.
std::vector<std::wstring> FileCommands::TakeFromList() const
{
    std::vector<std::wstring> taken;
    CPictureListView* list = places.list;
    if (!list || !list->GetSafeHwnd())
        return taken;
    list->Lock();
    for (int i = list->GetNextSelectItem(-1); i >= 0; i = list->GetNextSelectItem(i))
        taken.push_back(list->GetCommandFileName(i).GetString());
    if (taken.empty() && hoverCounts) {
        const int hovered = list->GetHoverItem(false, true);
        if (hovered >= 0)
            taken.push_back(list->GetCommandFileName(hovered).GetString());
    }
    list->Unlock();
    taken.erase(std::remove(taken.begin(), taken.end(), std::wstring()), taken.end());
    return taken;
}

// A copy leaves its items deselected.
void FileCommands::DeselectTaken(const std::vector<std::wstring>& taken)
{
    CPictureListView* list = places.list;
    if (!list || !list->GetSafeHwnd())
        return;
    list->Lock();
    for (int i = list->GetNextSelectItem(-1); i >= 0; i = list->GetNextSelectItem(i))
        if (std::find(taken.begin(), taken.end(), std::wstring(list->GetCommandFileName(i).GetString())) != taken.end())
            list->SetItemState(i, 0, KQLS_SELECTED);
    list->Unlock();
}

void FileCommands::AfterListOperation(const CopyMoveResult& result)
{
    CPictureListView* list = places.list;
    if (result.outcome == CopyMoveResult::AlreadyThere) {
        note(AlreadyThereText(m_taken).c_str(), 2);
        return;
    }
    wchar_t text[2 * MAX_PATH + 128] = {};
    if (result.outcome == CopyMoveResult::Done)
        swprintf(text, sizeof text / sizeof text[0], L"%ls\r\n%ls %ls", ItemsText(result.taken).c_str(),
                 OperationWord(lastOperation), lastTarget.c_str());
    else
        swprintf(text, sizeof text / sizeof text[0], L"%ls\r\n%ls %ls", TranslateString(L"The operation failed"),
                 OperationWord(lastOperation), lastTarget.c_str());
    // What a link kept back is asked to be read, not shown in passing.
    if (!result.kept.empty())
        messageBox((text + RenamedText(result) + LinkKeptText(result.kept, lastOperation == CopyOrMove::Move)).c_str(), nullptr,
                   MB_OK | MB_ICONWARNING);
    else
        note((text + RenamedText(result)).c_str(), 2);
    if (lastOperation == CopyOrMove::Move) {
        // Only the items whose files left: the shell may have kept some, or all.
        for (const std::wstring& path : result.gone) {
            const int index = list->FindItemByPath(path.c_str());
            if (index >= 0)
                list->DeleteItem(index, false, false);
        }
        list->PostUpdateView();
        if (result.outcome == CopyMoveResult::Done)
            ReadShownFolderAgain();
        if (places.afterMove)
            places.afterMove();
        return;
    }
    // Copies into the folder shown (beside their originals, under names of their own) are read
    // in, the listed items kept; elsewhere the list only shows the items deselected.
    if (result.outcome != CopyMoveResult::Done || !ReadShownFolderAgain())
        list->PostMessage(WM_LIST_REFRESH);
}

// What a copy or move put into the folder the list shows is read in, the listed items kept; the
// folder is told by what the disk says, not by its text. False when the target is elsewhere.
bool FileCommands::ReadShownFolderAgain()
{
    CPictureListView* list = places.list;
    if (!list || !list->GetSafeHwnd() || list->IsOnline())
        return false;
    const std::wstring shown = list->GetCurrentFolder().GetString();
    if (shown.empty() || !IsSameFolder(shown, lastTarget))
        return false;
    list->OpenFolder(shown.c_str(), true);
    return true;
}

// ---- favourites, print, mail ----

bool FileCommands::AddFavorite()
{
    CPictureListView* list = places.list;
    std::wstring folder;
    if (list && list->GetSafeHwnd()) {
        // The entry is on a folder's menu: a picture selected before is not what it stands for,
        // the hovered folder is; a picture alone gives its own folder.
        int item = list->GetHoverItem(true, true);
        if (item >= 0 && !(list->GetItemState(item) & KQLS_FOLDER)) {
            const int hovered = list->GetHoverItem(false, true);
            if (hovered >= 0 && (list->GetItemState(hovered) & KQLS_FOLDER))
                item = hovered;
        }
        if (item >= 0) {
            folder = list->GetItemFullFileName(item).GetString();
            if (!(list->GetItemState(item) & KQLS_FOLDER)) {
                std::wstring parent(folder.size() + 1, L'\0');
                parent.resize(GetParentFolderTrimmed(folder.c_str(), &parent[0]));
                folder = parent;
            }
        }
    }
    return AddFavorite(folder);
}

bool FileCommands::AddFavorite(const std::wstring& start)
{
    std::wstring folder = start;
    std::wstring name = TargetFolderName(folder);
    if (folder.empty())
        name.clear();
    int icon = 0;
    CFavoriteFolder* favorites = places.favorites;
    // A folder that is a favourite already keeps the dialog open with a note, the name typed kept.
    const auto isFavorite = [favorites](const std::wstring& typed) {
        return favorites && favorites->Find(typed.c_str()) != nullptr;
    };
    if (!favoriteDialog || !favoriteDialog(folder, name, icon, isFavorite) || !favorites)
        return false;
    ST_FavFolder* added = favorites->Add(folder.c_str(), name.c_str(), icon);
    if (!added) {
        messageBox(TranslateString(L"This folder is a favorite already"), TranslateString(L"Favorite"), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (places.showFavorite)
        places.showFavorite(added);
    return true;
}

bool FileCommands::Print()
{
    CPictureListView* list = places.list;
    std::vector<std::wstring> paths;
    if (list && list->GetSafeHwnd()) {
        // The selected pictures in order, the first that reads printed; else the hovered one.
        for (int item = list->GetNextSelectItem(-1); item >= 0; item = list->GetNextSelectItem(item))
            if (!(list->GetItemState(item) & KQLS_FOLDER))
                paths.push_back(list->GetCommandFileName(item).GetString());
        if (paths.empty()) {
            const int item = list->GetHoverItem(true, false);
            if (item >= 0 && !(list->GetItemState(item) & KQLS_FOLDER))
                paths.push_back(list->GetCommandFileName(item).GetString());
        }
    }
    return Print(paths);
}

bool FileCommands::Print(const std::wstring& path)
{
    return Print(std::vector<std::wstring>{path});
}

bool FileCommands::Print(const std::vector<std::wstring>& paths)
{
    std::vector<std::wstring> unreadable;
    bool printed = false, any = false;
    for (const std::wstring& path : paths) {
        if (path.empty())
            continue;
        any = true;
        if (!places.printWnd)
            return false;
        if (places.printWnd->Print(path.c_str())) {
            printed = true;
            break;
        }
        unreadable.push_back(path);
    }
    if (!any) {
        note(TranslateString(L"Please select a picture file"), 2);
        return false;
    }
    // What could not be read is named, whether another picture was printed or none.
    if (!unreadable.empty()) {
        std::wstring text;
        for (const std::wstring& path : unreadable)
            text += ItemsText({path}) + L"\r\n";
        text += TranslateString(L"The picture cannot be read");
        note(text.c_str(), 2);
    }
    return printed;
}

bool FileCommands::EMail()
{
    std::vector<std::wstring> paths;
    CPictureListView* list = places.list;
    if (list && list->GetSafeHwnd()) {
        int item = list->GetHoverItem(true, false);
        if (item >= 0) {
            paths.push_back(list->GetCommandFileName(item).GetString());
            for (item = list->GetNextSelectItem(item); item >= 0; item = list->GetNextSelectItem(item))
                if (!(list->GetItemState(item) & KQLS_FOLDER))
                    paths.push_back(list->GetCommandFileName(item).GetString());
        }
    }
    return EMail(paths);
}

bool FileCommands::EMail(const std::vector<std::wstring>& paths)
{
    ALT::TList<BrowserString> list;
    for (const std::wstring& path : paths)
        if (!path.empty())
            list.AddTail(BrowserString(path.c_str()));
    if (list.GetCount() == 0) {
        note(TranslateString(L"Please select a picture file"), 2);
        return false;
    }
    return SendMail(list) == 1;
}

void FileCommands::UpdateMenus()
{
    HMENU menu = places.exportMenu ? places.exportMenu() : nullptr;
    // The first target, until a command chooses one: the Pictures folder.
    if (lastTarget.empty() && places.picturesFolder) {
        lastTarget = places.picturesFolder();
        m_lastTargetName = L"\"" + TargetFolderName(lastTarget) + L"\"";
    }
    // Written again at every update of the texts, so that it follows a change of language.
    if (!lastTarget.empty())
        SetCopyToMenuText(menu, OperationWord(lastOperation), m_lastTargetName.c_str());
    CopyMoveMenuFolders folders;
    folders.treeFolder = FirstEntryFolder();
    m_menuFavorites.clear();
    if (places.favorites)
        for (auto it = places.favorites->GetFolders().Begin(); !it.IsEnd(); it.Next()) {
            folders.favorites.push_back(it.GetValue().name.GetString());
            m_menuFavorites.push_back(it.GetValue().path.GetString());
        }
    m_menuBuilt = true;
    UpdateCopyMoveMenus(menu, folders);
}
