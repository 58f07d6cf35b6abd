// The viewer frame's commands on the shown picture: delete, rename, the hand-offs to the editor,
// resize, the folders, the menus (edit, online size, export) and the copy and move commands.
#include "PicFullScreenFrame.h"
#include "EditorUtils.h"
#include "DlgInput.h"
#include "LocalFileIO.h"
#include "BrowserUtil.h"
#include "PictureListView.h"
#include "ProgramStart.h"
#include "ShowsApp.h"
#include "ViewerIds.h"
#include "WallpaperCommands.h"
#include "ZVUILibApp.h"

void (*CPicFullScreenFrame::s_pFileCommand)(UINT command) = nullptr;
void (*CPicFullScreenFrame::s_pExportMenu)(CWnd* owner, CPoint at) = nullptr;
wchar_t CPicFullScreenFrame::s_onlineSize = L'M';

namespace {

const wchar_t kSizeLetters[] = L"SMLF";

std::wstring ViewerQuoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

// The folder part of a path, without its last backslash.
std::wstring ViewerFolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Every item of the menu and its sub-menus in the user's language.
void TranslateMenuTexts(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info = {sizeof info};
        info.fMask = MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 127;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (text[0]) {
            const CString translated = TranslateMenuItemText(text);
            MENUITEMINFOW change = {sizeof change};
            change.fMask = MIIM_STRING;
            change.dwTypeData = const_cast<LPWSTR>(static_cast<LPCWSTR>(translated));
            ::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &change);
        }
        if (info.hSubMenu)
            TranslateMenuTexts(info.hSubMenu);
    }
}

CPoint CursorPoint()
{
    CPoint at;
    ::GetCursorPos(&at);
    return at;
}

} // namespace

bool CPicFullScreenFrame::ChangesPictureFile(UINT id)
{
    switch (id) {
    case ID_VIEWER_DELETE:
    case ID_VIEWER_RENAME:
    case ID_VIEWER_RESIZE:
    case ID_VIEWER_SAVE:
    case ID_VIEWER_HAND_EFFECT:
    case ID_VIEWER_HAND_PAGE:
    case ID_VIEWER_HAND_SPLIT:
    case ID_VIEWER_HAND_COMBINE:
    case ID_VIEWER_HAND_CROP:
    case ID_VIEWER_HAND_EDIT: return true;
    default: return false;
    }
}

// Copies and moves are refused by the file commands themselves, the wallpaper by its own
// commands: both are reached from the list too.
BOOL CPicFullScreenFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_COMMAND && !pHandlerInfo && ChangesPictureFile(nID) && m_pList && m_pList->GetSafeHwnd() &&
        m_pList->IsOperateDisabled(1))
        return TRUE;
    return CBCGPFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CPicFullScreenFrame::DeleteShownPicture()
{
    CPictureListView* list = m_pList;
    const int index = m_wndView.GetCurrent();
    if (!list || !list->GetSafeHwnd() || index < 0)
        return;
    // Asked here once, over the viewer; the list's own delete, which asks again, is not used.
    const std::wstring path = m_wndView.GetPath();
    KQPathSet paths;
    paths.Insert(BrowserString(path.c_str()));
    const std::wstring question = CPictureListView::DeleteQuestion(paths);
    const UINT type = MB_YESNO | MB_ICONQUESTION;
    const int answer = m_messageBox ? m_messageBox(question.c_str(), type)
                                    : BCGPMessageBox(GetSafeHwnd(), question.c_str(), nullptr, type);
    if (answer != IDYES)
        return;
    const auto keepingLinks = CPictureListView::LinksThatKeep(paths);
    if (list->m_recycle)
        list->m_recycle(paths);
    // A file the shell kept stays, and so does its picture; the user is told why.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::wstring stayed = CPictureListView::NotDeletedText(paths, keepingLinks);
        const UINT warning = MB_OK | MB_ICONWARNING;
        if (m_messageBox)
            m_messageBox(stayed.c_str(), warning);
        else
            BCGPMessageBox(GetSafeHwnd(), stayed.c_str(), nullptr, warning);
        return;
    }
    DropShownPicture();
}

// No picture is left: the list reads its folder again and the viewer closes once the command
// that emptied it has returned (a move, a delete by key or menu): closed at once, the frame
// would be deleted under the handlers still running on it.
void CPicFullScreenFrame::CloseEmptied(CPictureListView* list)
{
    PostMessage(WM_CLOSE);
    if (list && list->GetSafeHwnd())
        list->Refresh();
}

// The shown picture left its folder: the list and the viewer drop it together.
void CPicFullScreenFrame::DropShownPicture()
{
    CPictureListView* list = m_pList;
    const int index = m_wndView.GetCurrent();
    if (!list || !list->GetSafeHwnd() || index < 0)
        return;
    m_bRotationUnsaved = false;
    if (m_wndView.RemoveItem(index) <= 0)
        CloseEmptied(list);
}

void CPicFullScreenFrame::DropPicture(const std::wstring& path)
{
    CPictureListView* list = m_pList;
    const int index = m_wndView.PictureIndexOf(path);
    if (!list || !list->GetSafeHwnd() || index < 0)
        return;
    if (index == m_wndView.GetCurrent())
        m_bRotationUnsaved = false;
    if (m_wndView.RemoveItem(index) <= 0)
        CloseEmptied(list);
}

void CPicFullScreenFrame::RenameShownPicture()
{
    CPictureListView* list = m_pList;
    const std::wstring path = m_wndView.GetPath();
    if (path.empty())
        return;
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    std::wstring name = path.substr(folder.size()), extension;
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0) {
        extension = name.substr(dot);
        name.erase(dot);
    }
    wchar_t text[MAX_PATH] = {};
    wcsncpy(text, name.c_str(), MAX_PATH - 1);
    const CString prompt = TranslateString(L"Please input"), caption = TranslateString(L"Rename");
    auto tell = [&](const CString& message) {
        if (m_messageBox)
            m_messageBox(message, MB_OK | MB_ICONERROR);
        else
            BCGPMessageBox(GetSafeHwnd(), message, nullptr, MB_OK | MB_ICONERROR);
    };
    // A name the rename refuses is told with the reason, and the box comes back holding what the
    // user typed, until a name is taken or the box is cancelled.
    std::wstring newName, target;
    for (;;) {
        const bool typed = list && list->m_inputText ? list->m_inputText(text, prompt, caption) : GetInputText(text, prompt, caption);
        if (!typed || !text[0])
            return;
        newName = std::wstring(text) + extension;
        target = folder + newName;
        if (target == path)
            return;
        // A name with a folder in it ("\", "..\") or a character Windows refuses is not a rename.
        if (!IsValidItemName(newName.c_str())) {
            tell(TranslateString(L"A name may not hold any of these characters: \\ / : * ? \" < > |"));
            continue;
        }
        ::SetLastError(ERROR_SUCCESS);
        if (GetLocalFileIO().Move(path.c_str(), target.c_str()))
            break;
        const DWORD error = ::GetLastError();
        // As the list says it: the failure and the new name, then why when the name is taken.
        CString message;
        message.Format(L"%s \r\n\"%s\"", static_cast<LPCTSTR>(TranslateString(L"Fail to rename")), newName.c_str());
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
            message += L"\r\n";
            message += TranslateString(L"A file of that name already exists. Please type another name.");
        } else if (error == ERROR_CANT_ACCESS_FILE) {
            message += L"\r\n";
            message += TranslateString(L"It is a link: renaming it here would rename what it leads to.");
            tell(message);
            return;
        }
        tell(message);
    }
    // Found again by its path: the list may have been read again or sorted while the box was up.
    const int index = list ? list->FindItemByPath(path.c_str()) : -1;
    if (list && index >= 0) {
        list->m_folderBrowser.Rename(index, newName.c_str());
        list->PostUpdateView();
    }
    m_wndView.SetShownPath(target);
    UpdateTitle();
}

std::wstring CPicFullScreenFrame::ShownPathForTools()
{
    const std::wstring path = m_wndView.GetPath();
    if (path.empty() || IsLumivoToolsInstalled())
        return path;
    CPictureListView* list = m_pList;
    if (list && list->m_showInstallDialog)
        list->m_showInstallDialog();
    else if (IShowsApp* app = GetShowsApp())
        app->ShowInstallDialog();
    return std::wstring();
}

void CPicFullScreenFrame::HandOff(HandOffMode mode)
{
    const std::wstring path = ShownPathForTools();
    if (path.empty())
        return;
    if (m_pList)
        m_pList->SetHandedOver(path.c_str());
    StartEditorHandOff(PlanEditorHandOff(mode, {HandOffItem{path, false}}));
}

void CPicFullScreenFrame::ResizeShownPicture()
{
    CPictureListView* list = m_pList;
    // A picture of an online list is the client's cached copy, as in the list.
    if (list && list->IsOnline() && m_wndView.GetCurrentListIndex() >= 0) {
        m_wndView.Note(L"Only support local files");
        return;
    }
    const std::wstring path = ShownPathForTools();
    if (path.empty())
        return;
    if (!ResizePictureFile(path.c_str()))
        return;
    const int index = m_wndView.GetCurrent(), listIndex = m_wndView.GetCurrentListIndex();
    if (list && listIndex >= 0)
        list->UpdateItemIcon(listIndex);
    if (index >= 0)
        m_wndView.ShowPicture(index, 0);
    else
        m_wndView.OpenFile(path.c_str());
}

void CPicFullScreenFrame::PrepareSizeMenu(CMenu* popup)
{
    for (UINT id = ID_VIEWER_SIZE_SMALL; id <= ID_VIEWER_SIZE_FULL; ++id)
        popup->CheckMenuItem(id, MF_BYCOMMAND | (kSizeLetters[id - ID_VIEWER_SIZE_SMALL] == s_onlineSize ? MF_CHECKED : MF_UNCHECKED));
}

void CPicFullScreenFrame::PopupEditMenu(CPoint at)
{
    // Its commands change the picture's file: the menu stays shut while a batch runs.
    if (m_pList && m_pList->GetSafeHwnd() && m_pList->IsOperateDisabled(1))
        return;
    CMenu menu;
    if (!menu.LoadMenu(IDR_VIEWER_EDIT))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        TranslateMenuTexts(popup->GetSafeHmenu());
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    }
}

void CPicFullScreenFrame::OnEditMenu()
{
    PopupEditMenu(CursorPoint());
}

void CPicFullScreenFrame::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    // Only the picture has the menu; the bars' right clicks are their own.
    if (!pWnd || pWnd->GetSafeHwnd() != m_wndView.GetSafeHwnd())
        return;
    // From the keyboard (no point): at the cursor. Up and left of the point, so the pointer
    // rests on the menu's first item.
    if (pos.x == -1 && pos.y == -1)
        pos = CursorPoint();
    PopupEditMenu(CPoint(pos.x - 20, pos.y - 10));
}

void CPicFullScreenFrame::OnOnlineSizeMenu()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_VIEWER_ONLINE_SIZE))
        return;
    if (CMenu* popup = menu.GetSubMenu(0)) {
        TranslateMenuTexts(popup->GetSafeHmenu());
        PrepareSizeMenu(popup);
        const CPoint at = CursorPoint();
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    }
}

void CPicFullScreenFrame::OnUpdateOnlineSizeMenu(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pList && m_pList->GetSafeHwnd() && m_pList->IsOnline());
}

void CPicFullScreenFrame::OnOnlineSize(UINT nID)
{
    s_onlineSize = kSizeLetters[nID - ID_VIEWER_SIZE_SMALL];
}

void CPicFullScreenFrame::OnUpdateOnlineSize(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(kSizeLetters[pCmdUI->m_nID - ID_VIEWER_SIZE_SMALL] == s_onlineSize);
}

void CPicFullScreenFrame::OnFolder()
{
    // The browser started on a picture becomes the whole browser: its main frame shows.
    if (IShowsApp* app = GetShowsApp())
        app->ViewerOnly() = false;
    m_wndNavBar.ShowFolderAndClose();
    m_wndNavBar.AdjustLocations();
    if (m_pMain && m_pMain->GetSafeHwnd() && m_pList && m_pList->GetSafeHwnd() && m_wndView.GetCurrent() < 0) {
        const std::wstring folder = ViewerFolderOf(m_wndView.GetPath());
        if (!folder.empty())
            m_pList->OpenFolder(folder.c_str());
    }
    SendMessage(WM_CLOSE);
}

void CPicFullScreenFrame::OnExport()
{
    if (s_pExportMenu)
        s_pExportMenu(this, CursorPoint());
}

void CPicFullScreenFrame::OnOption()
{
    if (IShowsApp* app = GetShowsApp())
        app->ShowOptions(this);
    m_wndView.Render();
}

void CPicFullScreenFrame::OnDelete() { DeleteShownPicture(); }
void CPicFullScreenFrame::OnUpdateDelete(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
void CPicFullScreenFrame::OnRename() { RenameShownPicture(); }

void CPicFullScreenFrame::OnOpenFolderWindows()
{
    if (!m_wndView.GetPath().empty())
        RunAndWait(L"explorer", (L"/select," + ViewerQuoted(m_wndView.GetPath())).c_str(), false);
}

void CPicFullScreenFrame::OnOpenFolderLumivo()
{
    wchar_t self[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring folder = ViewerFolderOf(m_wndView.GetPath());
    if (n == 0 || n >= MAX_PATH || folder.empty())
        return;
    RunAndWait(self, ViewerQuoted(folder).c_str(), false);
}

void CPicFullScreenFrame::OnHandEffect() { HandOff(HandOffMode::Effect); }
void CPicFullScreenFrame::OnHandPage() { HandOff(HandOffMode::Page); }
void CPicFullScreenFrame::OnHandSplit() { HandOff(HandOffMode::Split); }
void CPicFullScreenFrame::OnHandCombine() { HandOff(HandOffMode::Combine); }
void CPicFullScreenFrame::OnHandCrop() { HandOff(HandOffMode::Crop); }
void CPicFullScreenFrame::OnHandEdit() { HandOff(HandOffMode::Edit); }
void CPicFullScreenFrame::OnResize() { ResizeShownPicture(); }

void CPicFullScreenFrame::OnFileCommand(UINT nID)
{
    // The flag is down again whatever the command did.
    m_bFromViewer = true;
    if (s_pFileCommand)
        s_pFileCommand(nID);
    m_bFromViewer = false;
}
