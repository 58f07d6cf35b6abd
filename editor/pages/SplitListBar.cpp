/*
 * Runs the file list pane: a tool bar on top of a two-column report list (ID, path), whose Add and
 * Delete buttons go straight to the pane. Each row holds a key in its item data, taken from a
 * counter, so a row can be found again after deletes renumber the ID column; RowOf, KeyOf and
 * PathOf convert between keys and row positions. Clicks, Enter and keys that move the highlight
 * ask the host to show a row's picture, and FollowShown then puts the selection back on the row
 * whose picture is on screen. Files are picked through a shared open dialog that also updates the
 * editor's current folder.
 */
#include "SplitListBar.h"
#include <algorithm>
#include "EditorAppState.h"
#include "EditorUtils.h"
#include "KQNumEdit.h"
#include "SplitBarIds.h"
#include "ZVUILibApp.h"

namespace {

// The narrowest the ID column gets; OnCreate uses the heading's text width plus 16 when that is
// wider.
const int kIdWidth = 30;

} // namespace

// ---- tool bar ----

void CSplitToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // rows is false while the list window does not exist yet, so Delete is disabled before
    // creation as well as on an empty list.
    auto* list = static_cast<CSplitListBar*>(GetParent());
    const bool rows = list && list->m_wndList.m_hWnd && list->m_wndList.GetItemCount() > 0;
    for (int i = 0; i < GetCount(); ++i) {
        const UINT style = GetButtonStyle(i);
        const bool off = GetItemID(i) == ID_SPLIT_LIST_DELETE && !rows;
        // Only Delete can be disabled here; every other button has its disabled bit cleared.
        // SetButtonStyle runs only when the bit really changes.
        const UINT wanted = off ? (style | TBBS_DISABLED) : (style & ~TBBS_DISABLED);
        if (wanted != style)
            SetButtonStyle(i, wanted);
    }
}

// Sends the button's ID to the parent pane as WM_COMMAND with BN_CLICKED, so the pane's own OnAdd
// and OnDelete handle it. Returns FALSE when there is no button or no parent.
BOOL CSplitToolBar::OnSendCommand(const CBCGPToolbarButton* pButton)
{
    CWnd* list = GetParent();
    if (!pButton || !list)
        return FALSE;
    list->SendMessage(WM_COMMAND, MAKEWPARAM(pButton->m_nID, BN_CLICKED), 0);
    return TRUE;
}

// ---- list pane ----

namespace {
// Posted to the bar after an arrow key: the list has moved its highlight by then.
const UINT kShowFocusedRow = WM_APP + 0x51;
} // namespace

BEGIN_MESSAGE_MAP(CSplitListBar, CKQDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_SPLIT_LIST_ADD, OnAdd)
    ON_COMMAND(ID_SPLIT_LIST_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_SPLIT_LIST_DELETE, OnUpdateDelete)
    ON_NOTIFY(NM_CLICK, IDC_SPLIT_LIST, OnClickList)
    ON_NOTIFY(LVN_KEYDOWN, IDC_SPLIT_LIST, OnKeyDownList)
    ON_MESSAGE(WM_KQ_VALUE_SETTLED, OnRefresh)
    ON_MESSAGE(kShowFocusedRow, OnShowFocusedRow)
END_MESSAGE_MAP()

CSplitListBar::CSplitListBar() = default;
CSplitListBar::~CSplitListBar() = default;

int CSplitListBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKQDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Owned by this pane, so the bar's command and update traffic reaches the pane.
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, 2))
        return -1;
    if (!m_wndToolBar.LoadToolBar(IDR_SPLIT_LIST_BAR, IDB_SPLIT_LIST_BAR, 0, TRUE, 0, 0, IDB_SPLIT_LIST_BAR))
        return -1;
    m_wndToolBar.SetOwner(this);
    m_font.Attach(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 0, 0), this,
                          IDC_SPLIT_LIST))
        return -1;
    m_wndList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_wndList.SetFont(&m_font);
    // The ID column as wide as its translated heading (two Chinese characters need more than 30).
    const wchar_t* idText = TranslateString(L"ID");
    // Example: a heading that measures 40 pixels gives max(30, 40 + 16) = 56; one that measures 10
    // gives 30.
    const int idWidth = std::max(kIdWidth, static_cast<int>(m_wndList.SendMessage(LVM_GETSTRINGWIDTHW, 0,
                                                                                  reinterpret_cast<LPARAM>(idText))) + 16);
    m_wndList.InsertColumn(0, idText, LVCFMT_LEFT, idWidth);
    // 100 is only a starting width; AdjustLayout gives this column all the width the ID column
    // leaves.
    m_wndList.InsertColumn(1, TranslateString(L"File Name"), LVCFMT_LEFT, 100);
    UpdateTexts();
    AdjustLayout();
    return 0;
}

// Sets the translated texts on button 0 (Add), button 1 (Delete) and both headings. LVCF_TEXT
// alone is set, so the column widths are kept. It does nothing before the tool bar exists.
void CSplitListBar::UpdateTexts()
{
    if (!m_wndToolBar.m_hWnd)
        return;
    // Pictures with their words: the two commands read plainly.
    m_wndToolBar.SetToolBarBtnText(0, TranslateString(L"Add"), TRUE, TRUE);
    m_wndToolBar.SetToolBarBtnText(1, TranslateString(L"Delete"), TRUE, TRUE);
    // The buttons now carry text, so the bar's layout is worked out again.
    m_wndToolBar.AdjustLayout();
    const wchar_t* captions[] = {TranslateString(L"ID"), TranslateString(L"File Name")};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<wchar_t*>(captions[i]);
        m_wndList.SendMessage(LVM_SETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

void CSplitListBar::OnSize(UINT nType, int cx, int cy)
{
    CKQDockingControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
}

// Skipped until both children exist, and skipped while the top-level window is minimized.
void CSplitListBar::AdjustLayout()
{
    if (!m_wndList.m_hWnd || !m_wndToolBar.m_hWnd)
        return;
    CWnd* top = GetTopLevelParent();
    if (top && top->IsIconic())
        return;
    CRect client;
    GetClientRect(&client);
    // Example: a 200x150 client with a 28-pixel bar puts the list at y 28 with height 122. With a
    // 30-wide ID column, File Name gets 170. The list height stays at 0 when the pane is shorter
    // than the bar.
    const int barHeight = m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy;
    m_wndToolBar.SetWindowPos(nullptr, client.left, client.top, client.Width(), barHeight,
                              SWP_NOACTIVATE | SWP_NOZORDER);
    m_wndList.SetWindowPos(nullptr, client.left, client.top + barHeight, client.Width(),
                           std::max(0, client.Height() - barHeight), SWP_NOACTIVATE | SWP_NOZORDER);
    m_wndList.SetColumnWidth(1, std::max(0, client.Width() - m_wndList.GetColumnWidth(0)));
}

// Appends at the end with ID count + 1: with 3 rows, the new row gets "4". Returns 0 when the
// insert fails. m_nextKey only grows, so keys are not reused in a pane, and one path listed twice
// gets two keys.
SplitRowKey CSplitListBar::AddFile(const wchar_t* path)
{
    const int row = m_wndList.GetItemCount();
    CStringW id;
    id.Format(L"%d", row + 1);
    const int at = m_wndList.InsertItem(row, id);
    if (at < 0)
        return 0;
    m_wndList.SetItemText(at, 1, path ? path : L"");
    const SplitRowKey key = m_nextKey++;
    m_wndList.SetItemData(at, key);
    return key;
}

// Linear search over the item data. Key 0, or no list window, gives -1.
int CSplitListBar::RowOf(SplitRowKey key) const
{
    if (!key || !m_wndList.m_hWnd)
        return -1;
    for (int i = 0; i < m_wndList.GetItemCount(); ++i)
        if (m_wndList.GetItemData(i) == key)
            return i;
    return -1;
}

SplitRowKey CSplitListBar::KeyOf(int row) const
{
    if (!m_wndList.m_hWnd || row < 0 || row >= m_wndList.GetItemCount())
        return 0;
    return static_cast<SplitRowKey>(m_wndList.GetItemData(row));
}

// Reads column 1 of the row that holds the key.
std::wstring CSplitListBar::PathOf(SplitRowKey key) const
{
    const int row = RowOf(key);
    return row < 0 ? std::wstring() : std::wstring(static_cast<const wchar_t*>(m_wndList.GetItemText(row, 1)));
}

// Clears every selected row except the shown one, then selects, focuses and marks that row and
// scrolls it into view. With no host the key is 0, so the shown row is -1 and the selection is
// simply cleared.
void CSplitListBar::FollowShown()
{
    if (!m_wndList.m_hWnd)
        return;
    const int shown = RowOf(m_host ? m_host->ShownRow() : 0);
    for (int i = m_wndList.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_wndList.GetNextItem(i, LVNI_SELECTED))
        if (i != shown)
            m_wndList.SetItemState(i, 0, LVIS_SELECTED);
    if (shown < 0)
        return;
    m_wndList.SetItemState(shown, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList.SetSelectionMark(shown);
    m_wndList.EnsureVisible(shown, FALSE);
}

// In list order, duplicates kept.
std::vector<std::wstring> CSplitListBar::Files() const
{
    std::vector<std::wstring> files;
    for (int i = 0; i < m_wndList.GetItemCount(); ++i)
        files.emplace_back(static_cast<const wchar_t*>(m_wndList.GetItemText(i, 1)));
    return files;
}

void CSplitListBar::Renumber()
{
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) {
        CStringW id;
        id.Format(L"%d", i + 1);
        m_wndList.SetItemText(i, 0, id);
    }
}

// Rows are gathered in ascending order and deleted from the last one, so the indices still to
// delete stay valid. Example: with 1 and 3 selected, row 3 goes first and row 1 stays where it
// was. Afterwards the IDs restart at 1 and the highlight returns to the shown row, if that row is
// still listed.
void CSplitListBar::DeleteSelected()
{
    std::vector<int> rows;
    for (int i = m_wndList.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_wndList.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_wndList.DeleteItem(*it);
    Renumber();
    FollowShown();
}

// Appends the chosen paths to the caller's vector. After OK, the folder of the last path (the text
// before its final backslash) becomes the current folder. A path with no backslash, or with one
// only at position 0, leaves the folder as it was.
bool ChoosePictureFiles(CWnd* owner, const wchar_t* title, std::vector<std::wstring>& paths)
{
    const CString filter(GetOpenFileFilter().GetString());
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                       filter, owner);
    // Room for thousands of names: a long selection is taken whole, not refused as too long.
    std::vector<wchar_t> buffer(1 << 18, L'\0');
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    // The caption is held in a local, so lpstrTitle points at live text throughout DoModal.
    const CStringW caption = TranslateString(title);
    dialog.m_ofn.lpstrTitle = caption;
    CStringW& folder = GetEditorAppState().currentFolder;
    const CStringW start = folder;
    // An empty current folder passes nullptr, which leaves the start directory to the dialog.
    dialog.m_ofn.lpstrInitialDir = start.IsEmpty() ? nullptr : static_cast<const wchar_t*>(start);
    if (dialog.DoModal() != IDOK)
        return false;
    POSITION pos = dialog.GetStartPosition();
    while (pos)
        paths.emplace_back(static_cast<const wchar_t*>(dialog.GetNextPathName(pos)));
    if (!paths.empty()) {
        const size_t slash = paths.back().find_last_of(L'\\');
        if (slash != std::wstring::npos && slash > 0)
            folder = paths.back().substr(0, slash).c_str();
    }
    return !paths.empty();
}

bool CSplitListBar::ChoosePictures(std::vector<std::wstring>& paths)
{
    return ChoosePictureFiles(this, L"Add Picture", paths);
}

// With a host, the host lists the files and may show one. Without a host, rows are added directly.
void CSplitListBar::OnAdd()
{
    std::vector<std::wstring> paths;
    if (!ChoosePictures(paths))
        return;
    if (m_host) {
        m_host->AddChosenFiles(paths);
        return;
    }
    for (const std::wstring& path : paths)
        AddFile(path.c_str());
}

void CSplitListBar::OnDelete()
{
    DeleteSelected();
}

void CSplitListBar::OnUpdateDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndList.GetItemCount() > 0);
}

// A negative row skips the host. The selection is still brought back to the shown row, and focus
// returns to the list.
void CSplitListBar::ShowRow(int row)
{
    // Whether the row's picture comes, or the user keeps the one shown, or its file does not
    // read, the highlight ends on the picture on screen.
    if (row >= 0 && m_host)
        m_host->ShowListedPicture(KeyOf(row));
    FollowShown();
    m_wndList.SetFocus();
}

// GetKeyState is negative while a key is down; with neither key down, the first selected row is
// shown.
void CSplitListBar::OnClickList(NMHDR*, LRESULT* pResult)
{
    // With Ctrl or Shift the click picks rows for Delete; the picture shown stays.
    if (::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0)
        ShowRow(m_wndList.GetNextItem(-1, LVNI_SELECTED));
    *pResult = 0;
}

// Delete and Enter are handled whatever modifiers are held.
void CSplitListBar::OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    if (key->wVKey == VK_DELETE) {
        DeleteSelected();
    } else if (key->wVKey == VK_RETURN) {
        ShowRow(m_wndList.GetNextItem(-1, LVNI_FOCUSED));
    } else if (::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0) {
        // A key that moves the highlight shows the row it reaches, as a click does: the
        // highlighted row is always the picture on screen.
        switch (key->wVKey) {
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        // LVN_KEYDOWN arrives before the list acts on the key, so the row is read later from the
        // posted message, not here.
        case VK_NEXT: PostMessage(kShowFocusedRow); break;
        default:
            // A typed character may move the highlight to a row whose name starts with it.
            if ((key->wVKey >= '0' && key->wVKey <= '9') || (key->wVKey >= 'A' && key->wVKey <= 'Z') ||
                key->wVKey == VK_SPACE || key->wVKey == VK_PROCESSKEY || key->wVKey >= VK_OEM_1)
                PostMessage(kShowFocusedRow);
            break;
        }
    }
    *pResult = 0;
}

// Reads the first selected row, not the focused one. With no host the test passes; ShowRow then
// skips the host call, and FollowShown clears the selection.
LRESULT CSplitListBar::OnShowFocusedRow(WPARAM, LPARAM)
{
    // A key that left the highlight on the picture shown has nothing new to show.
    const int row = m_wndList.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && !(m_host && KeyOf(row) == m_host->ShownRow()))
        ShowRow(row);
    return 0;
}

// The settled-value message is answered with 0 and nothing else.
LRESULT CSplitListBar::OnRefresh(WPARAM, LPARAM)
{
    return 0;
}
