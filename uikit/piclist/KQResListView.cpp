/*
 * Lists downloadable materials for one folder from an XML file list and the user's own files from
 * a per-user folder, and shows them as pages in a picture list that ends in a Download More cell.
 * UpdateResFolder starts a folder worker. The worker stops earlier work, records the folder, and
 * either reads a cached FileList.xml or starts a list-file thread to fetch one. LoadFileList fills
 * m_listRes with favourites first, LoadMore copies pages of it into m_folderBrowser.m_lstFile, and
 * the preview thread calls LoadPreviewImage for each loaded file. Lock/Unlock guards both lists,
 * m_resFolderLock the folder strings and favourites, m_lock the download queue, and m_failLock the
 * failure times; StopAll must run before the view goes.
 */
#include "KQResListView.h"
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <vector>
#include "LocalFileIO.h"
#include "PathFunc.h"
#include "PreviewImage.h"
#include "RecycleBin.h"
#include "UIKitIds.h"
#include "XmlDocument.h"
#include "ZVUILibApp.h"

namespace {

// Registry root under which favourites are kept; the constructor sets it and SetFavoriteRoot can
// replace it.
const wchar_t kFavoriteRoot[] = L"HKCU\\Software\\LumivoUserData\\LumivoTools\\FavoriteData\\";
// Prefix of a preview file kept beside its material; ScanUserFileList skips any name that contains
// it.
const wchar_t kPreviewPrefix[] = L"_Preview_";
// Longest name, in characters, that IsPlainResFileName accepts.
const int kMaxResNameLength = 200;

// Returns the part after the last backslash or slash: "a\\b/c.png" gives "c.png", a null path
// gives "", and a path ending in a separator also gives "".
std::wstring FileNameOf(const wchar_t* path)
{
    const wchar_t* name = path ? path : L"";
    for (const wchar_t* p = name; *p; ++p)
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    return name;
}

// Returns everything before the last separator, or "" when there is none; FileNameToXmlFileName
// then writes the xml name without a folder.
std::wstring FolderOf(const wchar_t* path)
{
    const std::wstring whole = path ? path : L"";
    const size_t slash = whole.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : whole.substr(0, slash);
}

// Cuts from the last dot: "a.b.png" gives "a.b", and a name without a dot is returned whole.
// Callers pass a bare file name, so a dot inside a folder name is never hit.
std::wstring TitleOf(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// Joins with exactly one backslash unless a is empty or already ends in one, so Join("C:\\", "x")
// gives "C:\\x"; a leading separator on b is kept.
std::wstring Join(const std::wstring& a, const std::wstring& b)
{
    if (a.empty())
        return b;
    if (a.back() == L'\\')
        return a + b;
    return a + L"\\" + b;
}

// Tries part at each position of text without regard to case; an empty text gives false, and an
// empty part matches any nonempty text.
bool ContainsNoCase(const wchar_t* text, const wchar_t* part)
{
    const size_t length = wcslen(part);
    for (const wchar_t* p = text; *p; ++p)
        if (_wcsnicmp(p, part, length) == 0)
            return true;
    return false;
}

// Returns true on every call; the transfers are stopped through the stop flags and Cancel calls
// set up in the view instead.
bool ContinueCB(CHttpDownload*, long, long)
{
    return true;
}

// The download list's HTTP client names no owner in its callback: each view registers it.
std::mutex g_viewsLock;
// Maps each view's m_http client to its view, so that DownloadResCB, which gets only the client,
// can find the view; entries are added by the constructor and erased by the destructor, always
// under g_viewsLock.
std::map<const CHttpDownload*, CKQResListView*> g_views;

} // namespace

// Accepts a name only if it can serve as one file name: nonempty, at most kMaxResNameLength
// characters, no control or reserved characters (separators included, so no folder part), not made
// only of dots and blanks, and not a device name.
bool IsPlainResFileName(const wchar_t* name)
{
    if (!name || !*name)
        return false;
    const size_t length = wcslen(name);
    if (length > size_t(kMaxResNameLength))
        return false;
    bool onlyDots = true;
    for (const wchar_t* p = name; *p; ++p) {
        if (*p < 32 || wcschr(L"\\/:*?\"<>|", *p))
            return false;
        if (*p != L'.' && *p != L' ')
            onlyDots = false;
    }
    // Refuses names such as ".", ".." or "  ".
    if (onlyDots)
        return false;
    // A device name stays one with any extension and with trailing blanks.
    std::wstring base(name, std::find(name, name + length, L'.'));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : kDevices)
        if (_wcsicmp(base.c_str(), device) == 0)
            return false;
    // COM or LPT followed by exactly one digit is refused; "COM10" has a base of five characters
    // and passes.
    if (base.size() == 4 && (_wcsnicmp(base.c_str(), L"COM", 3) == 0 || _wcsnicmp(base.c_str(), L"LPT", 3) == 0) &&
        base[3] >= L'0' && base[3] <= L'9')
        return false;
    return true;
}

// Returns -1 while the total is unknown (zero or less) and otherwise a value clamped to 0..100;
// received 50 of 200 gives 25.
int ResDownloadPercent(int64_t received, int64_t total)
{
    if (total <= 0)
        return -1;
    if (received <= 0)
        return 0;
    if (received >= total)
        return 100;
    // received < total < 2^63, so received * 100 could overflow only above 2^56 bytes.
    if (received > INT64_MAX / 100)
        return int(received / (total / 100));
    return int(received * 100 / total);
}

// The download list

CDownloadResFileList::CDownloadResFileList() = default;

CDownloadResFileList::~CDownloadResFileList() = default;

// Asks the owning view to refresh; does nothing until m_pResView is set.
void CDownloadResFileList::OnDownloadStart(CKQListFile*)
{
    if (m_pResView)
        m_pResView->PostToWindow(KQLV_MSG_UPDATE_VIEW, 0);
}

// When the finished item is still listed and is the first selected one, its index is posted as
// WM_RLV_SHOWRESCONTENT so that its content is shown on the window's thread. IndexOfEntry gives -1
// for an entry that has gone, and then only the refresh is posted.
void CDownloadResFileList::OnDownloadFinish(CKQListFile* item, unsigned int)
{
    if (!m_pResView)
        return;
    const int index = m_pResView->IndexOfEntry(item);
    if (index >= 0 && m_pResView->GetNextSelectItem(-1) == index)
        m_pResView->PostToWindow(WM_RLV_SHOWRESCONTENT, WPARAM(index));
    m_pResView->PostToWindow(KQLV_MSG_UPDATE_VIEW, 0);
}

// The view

IMPLEMENT_DYNAMIC(CKQResListView, CKQPicListView)

BEGIN_MESSAGE_MAP(CKQResListView, CKQPicListView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_RLV_SHOWRESCONTENT, OnShowResContent)
END_MESSAGE_MAP()

CKQResListView::CKQResListView()
{
    // The download list's owner is this view itself, so its finish hooks call back into it.
    m_pResView = this;
    m_favorite.SetRootRegPath(kFavoriteRoot);
    // Pattern list that ScanUserFileList matches the user's files against.
    m_strFilter = L"*.png;*.jpg;*webp";
    // The preview and list clients are shared by the preview thread's loads: one at a time.
    m_nPreviewWorkers = 1;
    m_bFolderPreview = false;
    m_bThumbnailCache = false;
    // The clients work before the window exists, so that a panel may list a folder first.
    m_clientPreview.GetHttp().SetCallback(ContinueCB);
    m_clientFileList.GetHttp().SetCallback(ContinueCB);
    m_clientPreview.GetHttp().SetUserAgent("Kelquay/1.00");
    m_clientFileList.GetHttp().SetUserAgent("Kelquay/1.00");
    m_clientPreview.m_bFlag = 0;
    m_clientFileList.m_bFlag = 0;
    // A cancel only reaches a transfer under way; a stop told before a transfer begins would be
    // forgotten by its start. Each transfer watches its thread's stop instead: the preview
    // thread's (its previews and the idle look at the list file) and the list-file thread's.
    m_clientPreview.GetHttp().SetStopFlag(&m_bPreviewStop);
    m_clientFileList.GetHttp().SetStopFlag(&m_bFileListStop);
    {
        std::lock_guard<std::mutex> guard(g_viewsLock);
        // Registered before Init so that DownloadResCB, handed to Init below, can find this view
        // from its first event.
        g_views[&m_http] = this;
    }
    Init(this, DownloadResCB, nullptr, nullptr);
    m_bFlag = 0;
}

// StopAll joins every worker before the entry is removed, so no running transfer on m_http is left
// looking for this view.
CKQResListView::~CKQResListView()
{
    StopAll();
    std::lock_guard<std::mutex> guard(g_viewsLock);
    g_views.erase(&m_http);
}

int CKQResListView::OnCreate(LPCREATESTRUCT cs)
{
    // Creation fails with the base's -1; everything below needs the window.
    if (CKQPicListView::OnCreate(cs) == -1)
        return -1;
    // Image drawn in the Download More cell; GetItem hands out its address, so it lives as long as
    // the view.
    m_imageMore.LoadPNG(IDB_KQ_RLV_MORE, GetZVUILibModule());
    // A root set before creation (see SetResRoot) is kept; otherwise the data folder is used.
    if (m_strFolder.IsEmpty())
        SetResRoot(GetKQDataFolder(nullptr).GetString());
    m_bShowSize = m_bShowDate = false;
    ChangeIconSize(KQ_LS_ICON_SMALL, false);
    // The toolbar is 5/3 of the line height, which is taken as at least 12: a line of 18 gives 30,
    // and a line of 6 gives 20.
    const int height = std::max(int(m_szLine.cy), 12) * 5 / 3;
    EnableToolBar(KQ_TOOLBAR_BOTTOM, height, KQ_BT_ALIGN_CENTER, false);
    const HINSTANCE library = reinterpret_cast<HINSTANCE>(-1);
    AddButton(TranslateString(L"Sort"), KQRLV_CMD_SORT, IDB_KQ_RLV_SORT, library);
    AddButton(TranslateString(L"Favorite"), KQRLV_CMD_FAVORITE, IDB_KQ_PLV_FAVORITE_S, library);
    AddButton(TranslateString(L"Download All"), KQRLV_CMD_DOWNLOAD_ALL, IDB_KQ_PLV_DOWNLOAD_S, library);
    AddButton(TranslateString(L"Refresh"), KQRLV_CMD_REFRESH, IDB_KQ_RLV_REFRESH, library);
    return 0;
}

void CKQResListView::OnDestroy()
{
    // Workers are stopped before the favourites are saved, so no worker can change them mid-save;
    // the save runs under the lock that the folder worker loads favourites under.
    StopAll();
    {
        std::lock_guard<std::mutex> guard(m_resFolderLock);
        m_favorite.Save();
    }
    m_bWindowAlive = false;
    // Runs again after m_bWindowAlive is cleared, so anything started after the first StopAll is
    // stopped and joined before the base destroys the window.
    StopAll();
    CKQPicListView::OnDestroy();
}

void CKQResListView::SetFavoriteRoot(const wchar_t* root)
{
    // Taken under m_resFolderLock because the folder worker loads and reads favourites under it.
    std::lock_guard<std::mutex> guard(m_resFolderLock);
    m_favorite.SetRootRegPath(root);
}

CKQResListView::String CKQResListView::GetResFolder() const
{
    // Returns a copy under the lock, since the folder worker may rewrite the folder at any time.
    std::lock_guard<std::mutex> guard(m_resFolderLock);
    return m_strResFolder;
}

void CKQResListView::SetResRoot(const wchar_t* root)
{
    // Sends the same root to the preview client, the list client and the download list; a null
    // root becomes "", and with it UpdateResFolderThread fetches no list.
    m_strFolder = root ? root : L"";
    const wchar_t* text = m_strFolder.GetString();
    m_clientPreview.SetLocalFolder(text);
    m_clientFileList.SetLocalFolder(text);
    SetLocalFolder(text);
    // The download list keeps materials under <root>\<folder>: its names carry the folder.
    CDownloadFileList::m_strResFolder = text;
}

void CKQResListView::SetResServer(const wchar_t* url)
{
    // All three clients get the same server.
    m_clientPreview.SetServerUrl(url);
    m_clientFileList.SetServerUrl(url);
    SetServerUrl(url);
}

void CKQResListView::PostToWindow(UINT message, WPARAM wParam)
{
    // Update requests go through PostUpdateView. Other messages are posted only while the window
    // exists, so workers may call this before creation or after destruction and the message is
    // then dropped.
    if (message == KQLV_MSG_UPDATE_VIEW) {
        PostUpdateView();
        return;
    }
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::PostMessageW(m_hWnd, message, wParam, 0);
}

BOOL CKQResListView::PreTranslateMessage(MSG* pMsg)
{
    // Arrow keys aimed at this window are handled here and never reach the base.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
        (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_UP || pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN)) {
        OnArrowKeyDown(UINT(pMsg->wParam));
        return TRUE;
    }
    return CKQPicListView::PreTranslateMessage(pMsg);
}

void CKQResListView::OnArrowKeyDown(unsigned int key)
{
    // Moves from the last single selection, or else from the first selected item. With 4 columns
    // and focus 6, Up goes to 2. Down on a list of 9 items would be 10, which is out of range, so
    // nothing happens. The range includes the Download More cell.
    const int focus = m_nLastSingleSelected >= 0 ? m_nLastSingleSelected : GetNextSelectItem(-1);
    if (focus < 0)
        return;
    const int columns = std::max(int(m_nColumns), 1);
    int target = focus;
    switch (key) {
    case VK_LEFT: target = focus - 1; break;
    case VK_RIGHT: target = focus + 1; break;
    case VK_UP: target = focus - columns; break;
    case VK_DOWN: target = focus + columns; break;
    default: return;
    }
    if (target < 0 || target >= GetItemCount())
        return;
    // Scrolls the target into view even if the selection is then refused.
    EnsureVisible(target, false);
    // The selection moves only when operations are allowed and the handler accepts the target.
    if (IsOperateDisabled(0) || !OnItemSingleSelected(target))
        return;
    SetItemState(focus, 0, KQLS_SELECTED);
    SetItemState(target, KQLS_SELECTED, 0);
    m_nLastSingleSelected = target;
    PostUpdateView();
}

// Entries

int CKQResListView::GetItemCount()
{
    // Adds one cell for Download More while fewer entries are loaded than listed, and records its
    // index in m_nMoreItem, or -1. With 20 of 45 loaded, m_nMoreItem is 20 and the count is 21.
    Lock();
    const int count = CKQPicListView::GetItemCount();
    const int resources = m_listRes.GetCount();
    m_nMoreItem = count < resources ? count : -1;
    Unlock();
    return m_nMoreItem >= 0 ? count + 1 : count;
}

bool CKQResListView::GetItem(int index, KQ_PIC_LIST_ITEM* item)
{
    Lock();
    const int count = CKQPicListView::GetItemCount();
    // The index just past the loaded items is the Download More cell while entries remain; any
    // other index goes to the base.
    const bool more = index == count && count < m_listRes.GetCount();
    Unlock();
    if (!more)
        return CKQPicListView::GetItem(index, item);
    if (!item)
        return false;
    item->strText = TranslateString(L"Download More");
    item->pImage = &m_imageMore;
    item->pInfo = nullptr;
    item->nState = 0;
    return true;
}

// Matches by address, so only the list's own entry is found, not a copy. The result is offset by
// the folder count, and -1 means the entry has gone.
int CKQResListView::IndexOfEntry(const CKQListFile* item)
{
    Lock();
    int index = 0, found = -1;
    for (auto it = m_folderBrowser.m_lstFile.Begin(); it != m_folderBrowser.m_lstFile.End(); it.Next(), ++index)
        if (&it.Get() == item) {
            found = m_folderBrowser.m_lstFolder.GetCount() + index;
            break;
        }
    Unlock();
    return found;
}

CKQResListView::String CKQResListView::GetUserResFolder() const
{
    // Returns a copy under the lock, since the folder worker sets it.
    std::lock_guard<std::mutex> guard(m_resFolderLock);
    return m_strUserResFolder;
}

// True when path starts with the user folder (case matters) followed by its end or a backslash.
// Folder "D:\\U\\R" matches "D:\\U\\R\\a.png" but not "D:\\U\\R2\\a.png", and an empty folder
// matches nothing.
bool CKQResListView::IsUserRes(const wchar_t* path)
{
    const String folder = GetUserResFolder();
    const size_t length = size_t(folder.GetLength());
    if (!path || length == 0 || wcsncmp(path, folder.GetString(), length) != 0)
        return false;
    return path[length] == 0 || path[length] == L'\\';
}

// Swaps the extension for .xml and keeps the folder: "x\\y\\a.png" gives "x\\y\\a.xml", and "a"
// gives "a.xml".
CKQResListView::String CKQResListView::FileNameToXmlFileName(const wchar_t* path)
{
    const std::wstring folder = FolderOf(path);
    const std::wstring xml = TitleOf(FileNameOf(path)) + L".xml";
    return String(folder.empty() ? xml.c_str() : (folder + L"\\" + xml).c_str());
}

CKQResListView::String CKQResListView::GetResItemFileName(int index)
{
    // Indexes count folders first; a folder, the Download More cell or an index out of range
    // yields "".
    const String name = [&] {
        Lock();
        const int folders = m_folderBrowser.m_lstFolder.GetCount();
        String result;
        if (index >= folders && index < folders + m_folderBrowser.m_lstFile.GetCount())
            result = m_folderBrowser.m_lstFile.GetAt(index - folders)->m_strName;
        Unlock();
        return result;
    }();
    if (name.IsEmpty())
        return String();
    // A user file's name is already its full path; a listed one is rebuilt as root\folder\file
    // name.
    if (IsUserRes(name.GetString()))
        return name;
    const std::wstring path =
        Join(Join(m_strFolder.GetString(), GetResFolder().GetString()), FileNameOf(name.GetString()));
    return String(path.c_str());
}

bool CKQResListView::IsFilesCached(const wchar_t* name, bool bPreview)
{
    // Only the file-name part of name is used, so a relative or full path works alike. With
    // bPreview, a preview file alone counts as cached; otherwise the material must exist and, with
    // m_bXmlInfo, its .xml too.
    CLocalFileIO& io = GetLocalFileIO();
    const std::wstring folder = Join(m_strFolder.GetString(), GetResFolder().GetString());
    const std::wstring file = FileNameOf(name);
    if (bPreview && io.Exists(Join(folder, kPreviewPrefix + file).c_str()))
        return true;
    if (!io.Exists(Join(folder, file).c_str()))
        return false;
    return !m_bXmlInfo || io.Exists(Join(folder, TitleOf(file) + L".xml").c_str());
}

bool CKQResListView::IsFilesCached(int index)
{
    String name;
    Lock();
    const int folders = m_folderBrowser.m_lstFolder.GetCount();
    if (index >= folders && index < folders + m_folderBrowser.m_lstFile.GetCount())
        name = m_folderBrowser.m_lstFile.GetAt(index - folders)->m_strName;
    Unlock();
    if (name.IsEmpty())
        return false;
    // A user file always counts as cached, and any index outside the loaded files does not.
    return IsUserRes(name.GetString()) || IsFilesCached(name.GetString(), false);
}

int CKQResListView::GetCachedPageCount(bool bPreview)
{
    // Names are copied under the lock and the disk is asked outside it. An unlisted entry is
    // stored as "" and counts without a check.
    std::vector<std::wstring> names;
    Lock();
    for (auto it = m_listRes.Begin(); it != m_listRes.End(); it.Next())
        if (it->bListed)
            names.push_back(it->name.GetString());
        else
            names.push_back(std::wstring());
    Unlock();
    int cached = 0;
    // Counts the leading run of cached entries and stops at the first listed one not on disk. Were
    // the page size 20, a run of 45 would give 3 pages; the result is never below 1.
    for (const std::wstring& name : names) {
        if (!name.empty() && !IsFilesCached(name.c_str(), bPreview))
            break;
        ++cached;
    }
    return std::max(1, (cached + KQRLV_PAGE_SIZE - 1) / KQRLV_PAGE_SIZE);
}

bool CKQResListView::IsPreviewAllDownloaded()
{
    // True when every loaded file has an image, including when none are loaded.
    Lock();
    bool all = true;
    for (auto it = m_folderBrowser.m_lstFile.Begin(); it != m_folderBrowser.m_lstFile.End(); it.Next())
        if (!it->m_pImage) {
            all = false;
            break;
        }
    Unlock();
    return all;
}

void CKQResListView::StopDownloadQueue()
{
    // The queue holds pointers into the file list, so it is emptied under m_lock once the download
    // list has stopped, before the entries it points at can go.
    CDownloadFileList::StopAll();
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.RemoveAll();
}

bool CKQResListView::LoadFileList(const wchar_t* path)
{
    // Cleared first, so a list that fails to load leaves previews off.
    m_bPreviewFile = false;
    XmlDocument document;
    if (!path || !XmlLoadFile(&document, path))
        return false;
    XmlNode* root = document.FindChild(L"FileList");
    if (!root)
        return false;
    const XmlAttribute* attr = root->FindAttribute(L"Attr");
    // Previews are kept beside the materials when the Attr attribute holds a P of either case.
    m_bPreviewFile = attr && (wcschr(attr->value, L'P') || wcschr(attr->value, L'p'));

    // The entries are read before the lock; favourites go before the first other entry, so
    // they come first in the order of the file.
    ALT::TList<CResFileItem> entries;
    auto firstOther = entries.End();
    // Counts entries without a name or with a name IsPlainResFileName refuses; they are left out.
    int skipped = 0;
    // Held across the loop so that every favourite test uses one folder and one favourites set.
    std::unique_lock<std::mutex> favourites(m_resFolderLock);
    const String folder = m_strResFolder;
    for (XmlNode& child : root->children) {
        if (child.kind != XML_NODE_ELEMENT)
            continue;
        const XmlAttribute* name = child.FindAttribute(L"Name");
        if (!name || !IsPlainResFileName(name->value)) {
            ++skipped;
            continue;
        }
        CResFileItem entry;
        entry.name = name->value;
        const XmlAttribute* date = child.FindAttribute(L"Date");
        const XmlAttribute* slot = child.FindAttribute(L"nSlot");
        // Date and nSlot are read as decimal numbers; a missing attribute gives 0, and so does
        // text that does not parse.
        entry.date = date ? int32_t(wcstol(date->value, nullptr, 10)) : 0;
        entry.nSlot = slot ? int32_t(wcstol(slot->value, nullptr, 10)) : 0;
        entry.bListed = true;
        if (m_favorite.IsFavorite(name->value, folder.GetString())) {
            // Until a non-favourite is seen, firstOther is End and this appends. With the order
            // A(fav), B, C(fav), the result is A, C, B.
            entries.InsertBefore(firstOther, entry);
        } else {
            auto added = entries.AddTail(entry);
            if (firstOther == entries.End())
                firstOther = added;
        }
    }
    favourites.unlock();

    // The download queue points into the entries that go now.
    StopDownloadQueue();
    // The loaded items and the entries are replaced in one locked step.
    Lock();
    RemoveAllItem();
    m_listRes.RemoveAll();
    for (auto it = entries.Begin(); it != entries.End(); it.Next())
        m_listRes.AddTail(it.Get());
    m_nSkippedNames = skipped;
    Unlock();
    return true;
}

namespace {
// A caption's file title: the name without folder or extension.
std::wstring CaptionTitle(const wchar_t* caption)
{
    const std::wstring given = caption ? caption : L"";
    // One wide character more than the caption gives GetFileTitleFromPath a zeroed buffer, and the
    // result is cut at its first NUL.
    std::wstring title(given.size() + 1, L'\0');
    GetFileTitleFromPath(given.c_str(), title.data());
    return std::wstring(title.c_str());
}
} // namespace

CKQResListView::String CKQResListView::ShownName(const wchar_t* caption)
{
    // The translation is looked up by the title, without folder or extension.
    return TranslateString(CaptionTitle(caption).c_str());
}

CKQResListView::String CKQResListView::ShownItemName(const KQ_PIC_LIST_ITEM& item)
{
    // Only the user's own files carry the delete button: they are named as the user named them,
    // a translation being meant for the shipped materials' names.
    if (!(item.nState & KQLS_CLOSE_BUTTON))
        return ShownName(item.strText.GetString());
    return String(CaptionTitle(item.strText.GetString()).c_str());
}

// A copy is drawn with the shown name, so the stored caption, used for matching, stays as it is.
void CKQResListView::DrawItemText(const CRect& picture, const CRect& text, KQ_PIC_LIST_VISIBLE* cell)
{
    KQ_PIC_LIST_VISIBLE shown = *cell;
    shown.item.strText = ShownItemName(cell->item);
    CKQPicListView::DrawItemText(picture, text, &shown);
}

void CKQResListView::OnHoverItem(KQ_PIC_LIST_ITEM* item)
{
    // A null item, which carries no name, goes to the base unchanged.
    if (!item) {
        CKQPicListView::OnHoverItem(item);
        return;
    }
    KQ_PIC_LIST_ITEM shown = *item;
    shown.strText = ShownItemName(*item);
    CKQPicListView::OnHoverItem(&shown);
}

bool CKQResListView::LoadMore()
{
    struct Pending {
        std::wstring path;
        std::wstring caption;
        bool listed;
    };
    std::vector<Pending> page;
    int first;
    const String folder = GetResFolder(), userFolder = GetUserResFolder();
    Lock();
    first = m_folderBrowser.m_lstFile.GetCount();
    if (first < m_listRes.GetCount()) {
        auto it = m_listRes.GetAt(first);
        for (int n = 0; n < KQRLV_PAGE_SIZE && it != m_listRes.End(); ++n, it.Next()) {
            const std::wstring name = it->name.GetString();
            if (it->bListed)
                page.push_back({Join(folder.GetString(), name), name, true});
            else
                page.push_back({Join(userFolder.GetString(), name), FileNameOf(name.c_str()), false});
        }
    }
    Unlock();
    if (page.empty())
        return false;

    // The disk is asked outside the lock.
    std::vector<uint32_t> states;
    for (const Pending& entry : page) {
        // A user file starts as a favourite with a delete button. A listed one is marked for
        // download unless cached, and is a favourite when the favourites store names it.
        uint32_t state = KQLS_FAVORITE | KQLS_CLOSE_BUTTON;
        if (entry.listed) {
            state = IsFilesCached(entry.path.c_str(), false) ? 0 : KQLS_DOWNLOAD;
            std::lock_guard<std::mutex> guard(m_resFolderLock);
            if (m_favorite.IsFavorite(entry.caption.c_str(), folder.GetString()))
                state |= KQLS_FAVORITE;
        }
        // The panel's own marks for its entries (the material list's add button).
        unsigned int marks = 0;
        OnFileSearched(entry.path.c_str(), marks);
        states.push_back(state | marks);
    }

    Lock();
    // Another page may have come meanwhile; only the one that follows the loaded files is added.
    const bool current = m_folderBrowser.m_lstFile.GetCount() == first;
    // Returns false when nothing was left or another page won the race; the page read here is then
    // dropped.
    if (current) {
        for (size_t i = 0; i < page.size(); ++i) {
            CKQListFile file(page[i].path.c_str());
            file.m_strCaption = page[i].caption.c_str();
            file.m_nState = states[i];
            m_folderBrowser.m_lstFile.AddTail(file);
        }
    }
    Unlock();
    return current;
}

bool CKQResListView::LoadMorePage(int pages)
{
    // Loads at least one page, so a count of zero or less loads exactly one, and a stop ends the
    // loop early.
    if (!LoadMore())
        return false;
    for (int loaded = 1; loaded < pages && !m_bStopping; ++loaded)
        if (!LoadMore())
            break;
    bool any;
    Lock();
    // The preview thread starts only when there is something to preview and no stop is under way.
    any = m_listRes.GetCount() > 0;
    Unlock();
    if (any && !m_bStopping)
        StartPreviewThread();
    PostUpdateView();
    return true;
}

void CKQResListView::QueueAll()
{
    // Called first so that m_nMoreItem is current. Every file from index 0 is queued, and the
    // folder indexes in that range fall on GetDownloadItem, which turns them away.
    const int count = GetItemCount();
    Lock();
    const int files = m_folderBrowser.m_lstFolder.GetCount() + m_folderBrowser.m_lstFile.GetCount();
    Unlock();
    if (count > 0 && files > 0)
        StartDownloadResFile(0, files - 1);
}

// Threads

void CKQResListView::UpdateResFolder(const wchar_t* folder, int page)
{
    // m_folderLock keeps two updates from starting workers at once. The previous worker is joined
    // first. When this is called on that worker itself, nothing new is started.
    std::lock_guard<std::mutex> guard(m_folderLock);
    if (m_folderThread.joinable()) {
        if (m_folderThread.get_id() == std::this_thread::get_id())
            return;
        m_folderThread.join();
    }
    m_bStopping = false;
    // A null folder (load pages of the current folder) is told apart from an empty one by this
    // flag, since copy is "" for both.
    const bool named = folder != nullptr;
    // Unsettled before the worker starts: until it has stopped the previews and read the folder
    // anew, Download More loads nothing (the worker loads the pages itself).
    if (named)
        m_bFolderSettled = false;
    const std::wstring copy = folder ? folder : L"";
    // The lambda holds its own copy of the folder, so the caller's string may go.
    m_folderThread = std::thread([this, named, copy, page] { UpdateResFolderThread(named ? copy.c_str() : nullptr, page); });
}

void CKQResListView::WaitFolderWorker()
{
    // The folder worker is never joined from itself, which would deadlock.
    std::lock_guard<std::mutex> guard(m_folderLock);
    if (m_folderThread.joinable() && m_folderThread.get_id() != std::this_thread::get_id())
        m_folderThread.join();
    // The folder worker has ended, so the list-file worker it may have started is settled.
    if (m_fileListThread.joinable())
        m_fileListThread.join();
}

void CKQResListView::Refresh()
{
    // Fetches the list anew only if m_bRefresh was set; otherwise the cached list is read again.
    const String folder = GetResFolder();
    if (!folder.IsEmpty())
        UpdateResFolder(folder.GetString(), -1);
}

void CKQResListView::UpdateResFolderThread(const wchar_t* folder, int page)
{
    // Earlier transfers and threads end before any state changes; a StopAll that set m_bStopping
    // ends the worker here.
    StopWorkers();
    if (m_bStopping)
        return;
    // A null folder keeps the current list and only loads pages; with all pages asked for,
    // everything is queued after.
    if (!folder) {
        LoadMorePage(page);
        if (page == KQRLV_ALL_PAGES)
            QueueAll();
        return;
    }
    // Lets the preview thread's idle hook fetch the list once more for this folder.
    m_bIdleUpdate = true;
    m_bFolderSettled = false;
    {
        std::lock_guard<std::mutex> guard(m_resFolderLock);
        m_strResFolder = folder;
        if (*folder)
            m_favorite.Load(folder);
    }
    // The user data root is resolved once and kept for later folders.
    if (m_strUserDataRoot.IsEmpty()) {
        wchar_t userData[MAX_PATH] = {};
        GetKQFolder(userData, KQ_FOLDER_USERDATA, true);
        m_strUserDataRoot = userData;
    }
    // Without the folders the system names (documents, application data) there is no place for
    // the user's own materials, nor for the list and the downloads: nothing is listed, and
    // nothing is written under the current folder instead.
    const String userFolder = m_strUserDataRoot.IsEmpty() ? String() : String(Join(m_strUserDataRoot.GetString(), folder).c_str());
    {
        // The window's thread and the workers read it while a folder update writes it.
        std::lock_guard<std::mutex> guard(m_resFolderLock);
        m_strUserResFolder = userFolder;
    }
    if (!userFolder.IsEmpty())
        GetLocalFileIO().MakeDirTree(userFolder.GetString());
    // Without a root there is nothing to fetch: the list names are cleared and the folder is
    // settled at once, so the empty text shows.
    if (m_strFolder.IsEmpty()) {
        {
            std::lock_guard<std::mutex> guard(m_resFolderLock);
            m_strFileListUrl = String();
            m_strFileListPath = String();
        }
        m_bFolderSettled = true;
        PostUpdateView();
        return;
    }
    // The list lives at root\folder\FileList.xml locally and at folder\FileList.xml on the server.
    const String listPath = Join(Join(m_strFolder.GetString(), folder), L"FileList.xml").c_str();
    {
        // The preview thread reads them while a folder update writes them.
        std::lock_guard<std::mutex> guard(m_resFolderLock);
        m_strFileListUrl = Join(folder, L"FileList.xml").c_str();
        m_strFileListPath = listPath;
    }

    // A cached list is used unless a refresh was asked for; if it does not parse, m_bRefresh makes
    // the fetch below ignore its age.
    if (!m_bRefresh && GetLocalFileIO().Exists(listPath.GetString())) {
        if (LoadFileList(listPath.GetString())) {
            m_bFolderSettled = true;
            if (m_hWnd && ::IsWindow(m_hWnd))
                PostUpdateView();
            // A negative page means as many pages as are cached, previews counting, so a revisit
            // shows what was seen before.
            const int pages = page < 0 ? GetCachedPageCount(true) : page;
            LoadMorePage(pages);
            if (pages == KQRLV_ALL_PAGES)
                QueueAll();
            return;
        }
        m_bRefresh = true;
    }
    if (m_bStopping)
        return;
    // An age of 0 forces a fetch, and m_bRefresh is cleared so the next update reads the cache
    // again. StopWorkers above joined the previous list-file thread, so m_fileListThread is not
    // joinable here.
    const int age = m_bRefresh ? 0 : m_nFileListAge;
    m_bRefresh = false;
    m_bFileListStop = false;
    m_fileListThread = std::thread([this, age] { DownloadFileListThread(age); });
}

void CKQResListView::DownloadFileListThread(int maxAgeHours)
{
    // Shows the loading mark until the end of the thread.
    PostToWindow(KQLV_MSG_SHOW_LOADING, 1);
    String url, path;
    {
        std::lock_guard<std::mutex> guard(m_resFolderLock);
        url = m_strFileListUrl;
        path = m_strFileListPath;
    }
    KQStringW local = path.GetString();
    // An age of 0 fetches the list anew even when the cached one was written this very second;
    // the cached one comes back when the server cannot be reached.
    CLocalFileIO& io = GetLocalFileIO();
    // For FileList.xml the kept copy is FileList.xml.old.
    const std::wstring kept = std::wstring(local.GetString()) + L".old";
    const bool forced = maxAgeHours == 0 && io.Exists(local.GetString());
    if (forced) {
        io.Delete(kept.c_str());
        io.Move(local.GetString(), kept.c_str());
    }
    // A stop skips the transfer with status -1, so a kept list is restored; a status of 0 is
    // success.
    const int status = m_bStopping ? -1 : m_clientFileList.DownloadFile(url.GetString(), maxAgeHours, local);
    if (forced) {
        if (status == 0)
            io.Delete(kept.c_str());
        else
            io.Move(kept.c_str(), local.GetString());
    }
    // The list is loaded even after a failed fetch, which reads the restored or cached file;
    // either way the folder is settled so the empty text can show.
    if (!m_bStopping && LoadFileList(path.GetString())) {
        m_bFolderSettled = true;
        LoadMorePage(1);
    }
    m_bFolderSettled = true;
    PostToWindow(KQLV_MSG_SHOW_LOADING, 0);
    PostUpdateView();
}

CKQResListView::String CKQResListView::GetEmptyText()
{
    // Empty while the folder is loading, so "no materials" is never shown for a list that is still
    // on its way.
    if (!m_bFolderSettled)
        return String();
    return TranslateString(L"No materials here yet. Connect to the Internet and click Refresh to download them.");
}

void CKQResListView::StopDownloadFileList()
{
    // The flag is set before Cancel so that a transfer not yet begun also stops; the client is
    // reset only after the join.
    m_bFileListStop = true;
    m_clientFileList.GetHttp().Cancel();
    if (m_fileListThread.joinable())
        m_fileListThread.join();
    m_clientFileList.GetHttp().Reset();
}

void CKQResListView::StopWorkers()
{
    // The preview transfer is cancelled first so that the preview thread, which the base's StopAll
    // joins, is not held up by it.
    m_clientPreview.GetHttp().Cancel();
    StopDownloadFileList();
    CDownloadFileList::StopAll();
    CKQPicListView::StopAll();
    m_clientPreview.GetHttp().Reset();
    m_http.Reset();
}

void CKQResListView::StopAll()
{
    // The folder worker is told first, so that it starts nothing more, and every transfer is
    // cancelled before its thread is joined.
    m_bStopping = true;
    m_bFileListStop = true;
    m_clientPreview.GetHttp().Cancel();
    m_clientFileList.GetHttp().Cancel();
    m_http.Cancel();
    // Joined before StopWorkers so the folder worker cannot start a new list-file thread after
    // StopWorkers has joined the old one.
    WaitFolderWorker();
    StopWorkers();
}

void CKQResListView::OnIdleUpdatePreviewThread()
{
    // exchange runs this at most once per folder update, even with several idle calls.
    if (!m_bIdleUpdate.exchange(false))
        return;
    String url, path;
    {
        std::lock_guard<std::mutex> guard(m_resFolderLock);
        url = m_strFileListUrl;
        path = m_strFileListPath;
    }
    KQStringW local = path.GetString();
    // On the preview thread, through its transfer, which heeds its stop.
    if (!url.IsEmpty())
        m_clientFileList.DownloadFile(m_clientPreview.GetHttp(), url.GetString(), m_nIdleFileListAge, local);
}

// Thumbnails

bool CKQResListView::LoadUserPreviewImage(const CKQListFile& item, String& picture)
{
    // The picture is the material itself unless the list keeps previews; the preview is then used
    // if it exists or can be made. Always returns true.
    picture = item.m_strName;
    if (!m_bPreviewFile)
        return true;
    const std::wstring preview =
        Join(FolderOf(item.m_strName.GetString()), kPreviewPrefix + FileNameOf(item.m_strName.GetString()));
    if (GetLocalFileIO().Exists(preview.c_str()) || MakeResPreviewFile(item.m_strName.GetString()))
        picture = preview.c_str();
    return true;
}

bool CKQResListView::LoadPreviewImage(int fileIndex)
{
    // Works on a copy taken under the lock, so the list may change during the downloads. An entry
    // already tried returns at once.
    CKQListFile snapshot;
    {
        Lock();
        const bool inRange = fileIndex >= 0 && fileIndex < m_folderBrowser.m_lstFile.GetCount();
        if (inRange)
            snapshot = m_folderBrowser.m_lstFile.GetAt(fileIndex).Get();
        Unlock();
        if (!inRange)
            return false;
        if (snapshot.m_bThumbTried)
            return true;
        // The copy must not share the list's image pointer, which LoadImageIcon and ReleaseImage
        // below would otherwise touch.
        snapshot.m_pImage = nullptr;
    }
    const String name = snapshot.m_strName;
    // Changes the entry still listed under the name; false when it has gone.
    auto change = [&](uint32_t set, uint32_t clear, bool tried, CKQImageFile* picture) {
        Lock();
        int position = 0;
        auto it = m_folderBrowser.m_lstFile.Begin();
        for (; it != m_folderBrowser.m_lstFile.End() && !(it->m_strName == name); it.Next())
            ++position;
        const bool found = it != m_folderBrowser.m_lstFile.End();
        if (found) {
            it->m_nState = (it->m_nState | set) & ~clear;
            if (tried)
                it->m_bThumbTried = 1;
            if (picture) {
                it->ReleaseImage();
                it->m_pImage = picture;
                it->m_info = snapshot.m_info;
            }
        }
        Unlock();
        return found ? m_folderBrowser.m_lstFolder.GetCount() + position : -1;
    };

    // A name that failed within m_nRetryAfter milliseconds is not tried again yet.
    if (FailedRecently(name))
        return false;
    String picture;
    if (IsUserRes(name.GetString())) {
        LoadUserPreviewImage(snapshot, picture);
    } else {
        const std::wstring file = FileNameOf(name.GetString());
        const std::wstring remoteFolder = GetResFolder().GetString();
        const std::wstring localFolder = Join(m_strFolder.GetString(), remoteFolder);
        // The preview is tried first, with its alert cleared; if it fails, the full material is
        // fetched below.
        if (m_bPreviewFile) {
            change(0, KQLS_ALERT, false, nullptr);
            KQStringW local = Join(localFolder, kPreviewPrefix + file).c_str();
            if (m_clientPreview.DownloadFile(Join(remoteFolder, kPreviewPrefix + file).c_str(), -1, local) == 0)
                picture = local.GetString();
        }
        if (picture.IsEmpty()) {
            if (m_bPreviewStop)
                return false;
            KQStringW local = Join(localFolder, file).c_str();
            if (m_clientPreview.DownloadFile(Join(remoteFolder, file).c_str(), -1, local) != 0) {
                if (m_bPreviewStop)
                    return false;   // stopped, not failed: no alert, tried again later
                NoteFailure(name, true);
                change(KQLS_ALERT, 0, false, nullptr);
                PostUpdateView();
                return false;
            }
            // A preview is made from the fetched material when the list keeps previews; otherwise
            // its .xml is fetched when m_bXmlInfo is set, and a failure there fails the whole
            // item.
            if (m_bPreviewFile) {
                MakeResPreviewFile(local.GetString());
            } else if (m_bXmlInfo) {
                if (m_bPreviewStop)
                    return false;
                KQStringW xml = FileNameToXmlFileName(local.GetString()).GetString();
                const String remoteXml = FileNameToXmlFileName(Join(remoteFolder, file).c_str());
                if (m_clientPreview.DownloadFile(remoteXml.GetString(), -1, xml) != 0) {
                    if (m_bPreviewStop)
                        return false;
                    NoteFailure(name, true);
                    change(KQLS_ALERT, 0, false, nullptr);
                    PostUpdateView();
                    return false;
                }
            }
            picture = local.GetString();
        }
    }

    // Success clears any earlier failure time for the name.
    NoteFailure(name, false);
    // LoadImageIcon works on a copy held in a one-item list. On success the image moves into the
    // list entry and the copy's pointer is nulled, so the ReleaseImage below frees it only when no
    // entry took it.
    ALT::TList<CKQListFile> holder;
    auto copy = holder.AddTail(snapshot);
    const bool loaded = LoadImageIcon(copy, picture.GetString(), fileIndex);
    int listIndex;
    if (loaded) {
        snapshot.m_info = copy->m_info;
        const bool cached = IsUserRes(name.GetString()) || IsFilesCached(name.GetString(), false);
        // The download mark is cleared only when the material is fully on disk.
        const uint32_t clear = KQLS_DOWNLOADING | KQLS_ALERT | (cached ? KQLS_DOWNLOAD : 0);
        listIndex = change(0, clear, true, copy->m_pImage);
        if (listIndex >= 0)
            copy->m_pImage = nullptr;
    } else {
        const bool exists = GetLocalFileIO().Exists(picture.GetString());
        // A failed load counts as tried only when the picture file exists, so a missing one is
        // attempted again.
        listIndex = change(KQLS_ALERT, KQLS_DOWNLOADING, exists, nullptr);
    }
    copy->ReleaseImage();
    // Only an entry still listed is redrawn.
    if (listIndex >= 0)
        OnIconLoadedUpdate(listIndex);
    return loaded;
}

bool CKQResListView::FailedRecently(const String& name)
{
    // Uses GetTickCount64 milliseconds. Were m_nRetryAfter 60000, a failure 30000 ms ago would
    // still hold.
    std::lock_guard<std::mutex> guard(m_failLock);
    auto found = m_failedAt.Find(name);
    return found != m_failedAt.End() && GetTickCount64() - found.GetValue() < m_nRetryAfter;
}

void CKQResListView::NoteFailure(const String& name, bool failed)
{
    // Any old time is dropped; a failure is stored with the current tick, and a success leaves no
    // entry.
    std::lock_guard<std::mutex> guard(m_failLock);
    auto found = m_failedAt.Find(name);
    if (found != m_failedAt.End())
        m_failedAt.Erase(found);
    if (failed)
        m_failedAt.Insert(name, GetTickCount64());
}

// The download list's hooks

CKQListFile* CKQResListView::GetDownloadItem(int index)
{
    // Yields null for folders, the Download More cell and the user's own files, so only listed
    // materials are queued. The pointer is into the list and stays valid only while the entry
    // stays.
    CKQListFile* item = nullptr;
    Lock();
    const int folders = m_folderBrowser.m_lstFolder.GetCount();
    if (index >= folders && index < folders + m_folderBrowser.m_lstFile.GetCount()) {
        CKQListFile& file = m_folderBrowser.m_lstFile.GetAt(index - folders).Get();
        if (!IsUserRes(file.m_strName.GetString()))
            item = &file;
    }
    Unlock();
    return item;
}

unsigned CKQResListView::GetDownloadItemState(CKQListFile* item)
{
    Lock();
    // A material that failed before is queued again: only one on its way is not.
    const unsigned state = item ? item->m_nState & KQLS_DOWNLOADING : 0;
    Unlock();
    return state;
}

void CKQResListView::ChangeDownloadItemState(CKQListFile* item, unsigned set, unsigned clear)
{
    Lock();
    // set is applied before clear, so a bit named in both ends up cleared.
    if (item)
        item->m_nState = (item->m_nState | set) & ~clear;
    Unlock();
}

KQStringW CKQResListView::GetDownloadItemName(CKQListFile* item)
{
    // A copy is taken under the lock; a null item gives "".
    Lock();
    KQStringW name = item ? item->m_strName.GetString() : L"";
    Unlock();
    return name;
}

bool CKQResListView::DownloadResFile(const wchar_t* name, int maxAgeHours)
{
    // The material comes first; with m_bXmlInfo its .xml follows with the same age limit.
    if (!CDownloadFileList::DownloadResFile(name, maxAgeHours))
        return false;
    if (!m_bXmlInfo)
        return true;
    // A transfer starts afresh: a stop asked for between the two is heeded here.
    if (m_bStop)
        return false;
    return CDownloadFileList::DownloadResFile(FileNameToXmlFileName(name).GetString(), maxAgeHours);
}

bool CKQResListView::DownloadResCB(CHttpDownload* download, long event, long value)
{
    // The client is mapped back to its view; an unknown or null client is ignored.
    CKQResListView* view = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_viewsLock);
        auto found = g_views.find(download);
        if (found != g_views.end())
            view = found->second;
    }
    if (!view || !download)
        return true;
    const wchar_t* local = download->GetLocalFileName();
    const wchar_t* name = local ? local : L"";
    // Received bytes report a percentage (skipped while the total is unknown), a known total
    // reports 0, and the done state reports 100. Every path returns true.
    if (event == HTTP_EVENT_RECEIVED) {
        // The byte count of the event is clamped to a long: the client's own 64-bit counts are used.
        const int percent = ResDownloadPercent(download->GetReceived(), download->GetTotalSize());
        if (percent >= 0)
            view->OnResDownloadProgress(name, percent);
    } else if (event == HTTP_EVENT_TOTAL) {
        view->OnResDownloadProgress(name, 0);
    } else if (event == HTTP_EVENT_STATE && value == HTTP_STATE_DONE) {
        view->OnResDownloadProgress(name, 100);
    }
    return true;
}

// The user's own materials

bool CKQResListView::LoadMyResFileList()
{
    // Returns false only without a user folder; each file found goes through ScanUserFileList.
    const String folder = GetUserResFolder();
    if (folder.IsEmpty())
        return false;
    int stop = 0;
    GetLocalFileIO().XScan(folder.GetString(), reinterpret_cast<XScanCallback>(&ScanUserFileList), this, true,
                           &stop, false);
    return true;
}

XSCAN_RES CKQResListView::ScanUserFileList(CFileIO*, const wchar_t* path, unsigned long size, CKQResListView* view)
{
    if (size == 0xFFFFFFFFul || !path || !view)
        return XSCAN_SKIP;
    const std::wstring name = FileNameOf(path);
    // The pattern list is matched without case: a.PNG is as much the user's material as a.png.
    if (!MatchWildcardList(view->m_strFilter.GetString(), name.c_str()))
        return XSCAN_SKIP;
    // Preview files are skipped wherever the prefix appears in the name, in any case.
    if (ContainsNoCase(name.c_str(), kPreviewPrefix))
        return XSCAN_SKIP;
    // The hook decides whether a matching file is taken.
    return view->OnUserPageFileFound(path) ? XSCAN_CONTINUE : XSCAN_SKIP;
}

bool CKQResListView::OnUserPageFileFound(const wchar_t*)
{
    // Takes every file; a panel can override it to filter.
    return true;
}

// Commands

void CKQResListView::OnResDownloadProgress(const wchar_t*, int) {}

void CKQResListView::ShowSortMenu() {}

void CKQResListView::ShowResContent(int, bool) {}

LRESULT CKQResListView::OnShowResContent(WPARAM wParam, LPARAM)
{
    // Runs on the window's thread for the message that OnDownloadFinish posts, once the file is on
    // disk.
    ShowResContent(int(wParam), true);
    return 0;
}

bool CKQResListView::OnItemClicked(int index)
{
    // Indexes past the folders and loaded files fall on the Download More cell.
    Lock();
    const int files = m_folderBrowser.m_lstFolder.GetCount() + m_folderBrowser.m_lstFile.GetCount();
    Unlock();
    if (index < 0)
        return false;
    if (index >= files) {
        // While a folder update restarts the list it loads the pages itself: a page loaded and
        // a preview thread started now would race its restart.
        if (m_bFolderSettled)
            LoadMorePage(-1);
        return true;
    }
    // Content is shown at once, marked as cached or not, and an uncached item is queued alone.
    const bool cached = IsFilesCached(index);
    ShowResContent(index, cached);
    if (!cached)
        StartDownloadResFile(index, index);
    return false;
}

bool CKQResListView::OnToolBarItemClicked(unsigned int id)
{
    switch (id) {
    case KQRLV_CMD_SORT:
        ShowSortMenu();
        return true;
    // Each selected item flips: it is added when not marked a favourite and removed otherwise.
    // Favourites are stored by file name and folder, and the mark changes only when the store did.
    case KQRLV_CMD_FAVORITE: {
        const std::wstring folder = GetResFolder().GetString();
        for (int index = GetNextSelectItem(-1); index >= 0; index = GetNextSelectItem(index)) {
            const String text = [&] {
                Lock();
                String name;
                const int folders = m_folderBrowser.m_lstFolder.GetCount();
                if (index >= folders && index < folders + m_folderBrowser.m_lstFile.GetCount())
                    name = m_folderBrowser.m_lstFile.GetAt(index - folders)->m_strName;
                Unlock();
                return name;
            }();
            const std::wstring file = FileNameOf(text.GetString());
            const bool add = !(GetItemState(index) & KQLS_FAVORITE);
            bool changed;
            {
                std::lock_guard<std::mutex> guard(m_resFolderLock);
                changed = add ? m_favorite.AddFavorite(file.c_str(), folder.c_str())
                              : m_favorite.RemoveFavorite(file.c_str(), folder.c_str());
            }
            if (changed)
                SetItemState(index, add ? KQLS_FAVORITE : 0, add ? 0 : KQLS_FAVORITE);
        }
        // Relayout and redraw happen only while the window exists.
        if (m_hWnd && ::IsWindow(m_hWnd)) {
            RecalclayoutIcon(true);
            DrawListView();
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        return true;
    }
    case KQRLV_CMD_DOWNLOAD_ALL:
        // The folder worker loads every page of the current list and then queues them all.
        UpdateResFolder(nullptr, KQRLV_ALL_PAGES);
        return true;
    case KQRLV_CMD_REFRESH:
        // Makes the worker fetch the list anew, ignoring its age.
        m_bRefresh = true;
        UpdateResFolder(GetResFolder().GetString(), -1);
        return true;
    default:
        return false;
    }
}

bool CKQResListView::ItemCloseBTClicked(int index)
{
    // Nothing is touched unless the user confirms.
    if (BCGPMessageBox(TranslateString(L"Are you sure to delete the file(s) ?"), MB_YESNO) != IDYES)
        return false;
    String name;
    bool own = false;
    Lock();
    const int files = m_folderBrowser.m_lstFile.GetCount();
    // The index is used in m_listRes and must also fall within the loaded files.
    if (index >= 0 && index < m_listRes.GetCount() && index < files) {
        const CResFileItem& entry = m_listRes.GetAt(index).Get();
        own = !entry.bListed;
        name = entry.name;
    }
    Unlock();
    // Only the user's own materials are deleted: a listed entry never names a user file.
    if (!own || name.IsEmpty())
        return false;
    CLocalFileIO& io = GetLocalFileIO();
    const std::wstring folder = GetUserResFolder().GetString();
    const std::wstring material = Join(folder, name.GetString());
    const std::wstring file = FileNameOf(name.GetString());
    // The preview and the .xml lie beside the material, and each is added only if it exists.
    const std::wstring preview = Join(FolderOf(material.c_str()), kPreviewPrefix + file);
    const std::wstring xml = Join(FolderOf(material.c_str()), TitleOf(file) + L".xml");
    KQPathSet paths;
    paths.Insert(material.c_str());
    if (io.Exists(preview.c_str()))
        paths.Insert(preview.c_str());
    if (io.Exists(xml.c_str()))
        paths.Insert(xml.c_str());
    SHFILEOPSTRUCTW op;
    InitShellFileOp(op);
    op.hwnd = m_hWnd;
    // Files go to the recycle bin; when that is refused, the hook reports it and the list is left
    // as it was.
    if (!DeleteToRecycleBin(op, paths)) {
        OnDeleteRefused(material.c_str());
        return false;
    }
    // The downloads go on: only the entry that goes is taken out of the queue (the user's own
    // materials are never queued, so normally there is none). The queue's lock comes first, as
    // when the queue is filled.
    {
        std::lock_guard<std::mutex> queue(m_lock);
        Lock();
        // The list may have changed during the shell's call (a Refresh, another page): the entry
        // is found again by its name, not taken from the place it had.
        int at = 0;
        auto entry = m_listRes.Begin();
        // The first user entry with the name is sought. Its place in m_listRes is its place among
        // the loaded files, since pages are loaded in that order.
        for (; entry != m_listRes.End() && (entry->bListed || !(entry->name == name)); entry.Next())
            ++at;
        if (entry != m_listRes.End() && at < m_folderBrowser.m_lstFile.GetCount()) {
            m_listRes.RemoveAt(entry);
            auto it = m_folderBrowser.m_lstFile.GetAt(at);
            // The entry is taken out of the queue before it is freed, so no queued pointer
            // outlives it.
            for (auto queued = m_queue.Begin(); queued != m_queue.End(); queued.Next())
                if (queued.Get() == &it.Get()) {
                    m_queue.RemoveAt(queued);
                    break;
                }
            it->ReleaseImage();
            m_folderBrowser.m_lstFile.RemoveAt(it);
        }
        Unlock();
    }
    PostUpdateView();
    return true;
}

void CKQResListView::OnDeleteRefused(const wchar_t*)
{
    // Warns the user; a panel may override this to report the refusal its own way.
    BCGPMessageBox(TranslateString(L"The file could not be moved to the recycle bin."), MB_OK | MB_ICONWARNING);
}
