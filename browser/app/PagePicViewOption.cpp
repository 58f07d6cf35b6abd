/*
 * Runs the options page for the full-screen picture viewer: background colour, play interval,
 * folder thumbnails, the background music list and the volume. LoadSetting copies the
 * application's ViewerSettings and music list into the members and controls. SaveSetting reads the
 * controls back, writes the settings to the application and stores them under the Browse key, then
 * pushes changes to the open full-screen viewer and to the main frame's list. The click handlers
 * set per-area flags (colour, music, folder thumbnail) that decide which of those live updates
 * SaveSetting makes; SaveSetting clears the flags afterwards. m_bLoading keeps the Apply button
 * off while the page fills its own controls.
 */
#include "PagePicViewOption.h"
#include <algorithm>
#include "LumivoShowsApp.h"
#include "LumivoShowsIds.h"
#include "MainFrame.h"
#include "PicFullScreenFrame.h"
#include "ZVUILibApp.h"

namespace {

// Bounds for the play interval, shared by the DDV check, the clamp in LoadSetting and the up/down
// steps.
const int kMinInterval = 1, kMaxInterval = 1000;
// Room for a few thousand names picked at once.
const DWORD kPickBufferChars = 260000;
// MFC filter format: description and pattern pairs separated by '|', with the list ended by "||".
const wchar_t kMusicFilter[] =
    L"All Supported Music Files|*.mp3;*.wma|MP3 Files (*.mp3)|*.mp3|WMA Files (*.wma)|*.wma|All Files (*.*)|*.*||";

// Shows a multi-select open dialog and returns the full path of each chosen file; a cancel returns
// an empty vector.
std::vector<std::wstring> PickMusicFiles(CWnd* owner)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                       kMusicFilter, owner);
    // The dialog's own name buffer holds few names, so a zeroed local buffer is given instead; it
    // lives until DoModal and the reading loop are done.
    std::vector<wchar_t> names(kPickBufferChars, L'\0');
    dialog.m_ofn.lpstrFile = names.data();
    dialog.m_ofn.nMaxFile = kPickBufferChars;
    std::vector<std::wstring> picked;
    if (dialog.DoModal() != IDOK)
        return picked;
    // GetNextPathName moves pos on and leaves it null after the last name; with a single file
    // chosen it still yields that one full path.
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        picked.push_back(dialog.GetNextPathName(pos).GetString());
    return picked;
}

CString BrowseKey()
{
    // The key ends in the application's profile name followed by "\Browse"; SaveSetting passes it
    // to SaveViewerSettings.
    return CString(L"Software\\Lumivo\\") + AfxGetApp()->m_pszProfileName + L"\\Browse";
}

} // namespace

std::wstring DefaultMusicPath()
{
    // Bundled music that OnDefault lists, but only when the file exists.
    return GetKQResourceFolder(L"Music\\Lilac.wma").GetString();
}

void CCustomEditListBox::OnClickButton(int iButton)
{
    // The list's New button opens the file picker instead of adding a blank row to edit.
    if (GetButtonID(iButton) == BGCEDITLISTBOX_BTN_NEW_ID) {
        BrowseForMusic();
        return;
    }
    // Other buttons go to the base list first, and then the page is marked as changed.
    CBCGPEditListBox::OnClickButton(iButton);
    if (m_pPage)
        m_pPage->MusicListChanged();
}

void CCustomEditListBox::BrowseForMusic()
{
    if (!m_pPage)
        return;
    // The page is marked as changed before the picker opens, so even a cancelled pick enables
    // Apply.
    m_pPage->MusicListChanged();
    // When the page has m_pPickMusic set, that hook supplies the paths; otherwise the file dialog
    // does.
    const auto picked = m_pPage->m_pPickMusic ? m_pPage->m_pPickMusic(m_pPage) : PickMusicFiles(m_pPage);
    for (const std::wstring& path : picked)
        AddItem(path.c_str());
}

BEGIN_MESSAGE_MAP(CPagePicViewOption, CKQPropertyPage)
    ON_BN_CLICKED(IDC_MUSIC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_MUSIC_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_DEFAULT, OnDefault)
    ON_BN_CLICKED(IDC_BACKGROUND_COLOR, OnColor)
    ON_BN_CLICKED(IDC_PLAY_MUSIC, OnPlayMusic)
    ON_EN_CHANGE(IDC_SPEED_EDIT, OnIntervalChanged)
    ON_BN_CLICKED(IDC_SPEED_UP, OnUp)
    ON_BN_CLICKED(IDC_SPEED_DOWN, OnDown)
    ON_BN_CLICKED(IDC_FOLDER_THUMB, OnFolderThumb)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CPagePicViewOption::CPagePicViewOption() : CKQPropertyPage(IDD_PAGE_PIC_VIEW, 0)
{
    // Back pointer that lets the list's buttons reach MusicListChanged and the picker hook.
    m_listMusic.m_pPage = this;
}

BOOL CPagePicViewOption::OnInitDialog()
{
    // Set before the base OnInitDialog, whose data exchange fills the interval edit; the EN_CHANGE
    // that fill causes must not enable Apply.
    m_bLoading = true;
    CKQPropertyPage::OnInitDialog();
    m_btnColor.EnableAutomaticButton(TranslateString(L"Automatic"), RGB(255, 255, 255));
    m_btnColor.EnableOtherButton(TranslateString(L"Other"));
    // The value -1 as a COLORREF is the same value that SaveSetting stores for the automatic
    // colour.
    m_btnColor.SetColor(static_cast<COLORREF>(-1));
    SetWindowText(TranslateString(L"Option"));
    const struct {
        int id;
        const wchar_t* text;
    } labels[] = {{IDC_FOLDER_THUMB, L"Folder thumbnail"}, {IDC_BACKGROUND_LABEL, L"Background Color"},
                  {IDC_SPEED_LABEL, L"Play Speed"},      {IDC_MUSIC_ADD, L"Add"},
                  {IDC_MUSIC_CLEAR, L"Clear"},           {IDC_PLAY_MUSIC, L"Play Music"},
                  {IDC_DEFAULT, L"Default"},             {IDC_VOLUME_LABEL, L"Volume"},
                  {IDC_MUSIC_GROUP, L"Music"}};
    for (const auto& label : labels)
        SetDlgItemText(label.id, TranslateString(label.text));
    m_listMusic.SetWindowText(TranslateString(L"Music List"));
    m_listMusic.SetStandardButtons();
    m_sliderVolume.SetRange(0, 100);
    // LoadSetting fills the controls that data exchange does not cover; UpdateData(FALSE) then
    // shows the check boxes and the interval.
    LoadSetting();
    UpdateData(FALSE);
    ShowVolume();
    EnableApplyButton(FALSE);
    m_bLoading = false;
    return TRUE;
}

void CPagePicViewOption::DoDataExchange(CDataExchange* pDX)
{
    CKQPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BACKGROUND_COLOR, m_btnColor);
    DDX_Control(pDX, IDC_MUSIC_LIST, m_listMusic);
    DDX_Check(pDX, IDC_PLAY_MUSIC, m_bPlayMusic);
    DDX_Check(pDX, IDC_FOLDER_THUMB, m_bFolderThumb);
    DDX_Text(pDX, IDC_SPEED_EDIT, m_nPlaySpeed);
    // When reading back, an interval outside 1..1000 makes UpdateData(TRUE) fail.
    DDV_MinMaxInt(pDX, m_nPlaySpeed, kMinInterval, kMaxInterval);
    DDX_Control(pDX, IDC_VOLUME, m_sliderVolume);
}

void CPagePicViewOption::LoadSetting()
{
    CLumivoShowsApp* app = GetLumivoShowsApp();
    if (!app)
        return;
    const ViewerSettings& settings = app->m_viewerSettings;
    m_clrBackground = settings.clrBackground;
    // Clamps the stored value, e.g. 0 becomes 1 and 5000 becomes 1000, so the page never opens
    // with a value the DDV check would reject.
    m_nPlaySpeed = std::min(kMaxInterval, std::max(kMinInterval, settings.playSpeedTime));
    m_bPlayMusic = settings.playMusic ? 1 : 0;
    m_bFolderThumb = settings.folderThumb ? 1 : 0;
    m_nVolume = settings.volume;
    // Before the page has a window only the members are set; OnInitDialog calls this again once
    // the controls exist.
    if (!m_hWnd)
        return;
    m_btnColor.SetColor(m_clrBackground);
    m_sliderVolume.SetPos(m_nVolume);
    ShowVolume();
    m_listMusic.RemoveAll();
    for (const std::wstring& path : app->m_backgroundMusic)
        m_listMusic.AddItem(path.c_str());
}

void CPagePicViewOption::SaveSetting()
{
    CLumivoShowsApp* app = GetLumivoShowsApp();
    if (!app)
        return;
    ViewerSettings& settings = app->m_viewerSettings;
    // Colour, volume and the music list are read from the controls only while the page exists;
    // otherwise the member values are saved as they are.
    if (m_hWnd) {
        m_clrBackground = m_btnColor.IsAutomatic() ? static_cast<COLORREF>(-1) : m_btnColor.GetColor();
        m_nVolume = m_sliderVolume.GetPos();
        app->m_backgroundMusic.clear();
        for (int i = 0; i < m_listMusic.GetCount(); ++i)
            app->m_backgroundMusic.push_back(m_listMusic.GetItemText(i).GetString());
    }
    settings.clrBackground = m_clrBackground;
    settings.playSpeedTime = m_nPlaySpeed;
    settings.playMusic = m_bPlayMusic != 0;
    settings.folderThumb = m_bFolderThumb != 0;
    settings.volume = m_nVolume;
    SaveViewerSettings(settings, app->m_backgroundMusic, BrowseKey());

    // Live updates reach the open full-screen viewer only for the areas whose flag is set; the
    // volume is always sent.
    if (CPicFullScreenFrame* viewer = g_pPicFullScreenFrame) {
        if (m_bMusicChanged && viewer->m_wndNavBar.GetSafeHwnd())
            viewer->m_wndNavBar.Invalidate();
        if (m_bColorChanged && viewer->m_wndView.IsWindowVisible())
            viewer->ApplyBackground();
        viewer->SetMusicVolume(settings.volume);
    }
    if (m_bFolderThumbChanged && app->m_pMainFrame && app->m_pMainFrame->m_wndList.GetSafeHwnd()) {
        app->m_pMainFrame->m_wndList.m_bFolderPreview = settings.folderThumb;
        app->m_pMainFrame->m_wndList.RefreshFolder();
    }
    // Cleared so that the next Apply pushes only changes made after this one.
    m_bColorChanged = m_bMusicChanged = m_bFolderThumbChanged = false;
}

void CPagePicViewOption::ShowVolume()
{
    CString text;
    text.Format(L"%d%%", m_nVolume);
    SetDlgItemText(IDC_VOLUME_TEXT, text);
}

void CPagePicViewOption::MusicListChanged()
{
    m_bMusicChanged = true;
    EnableApplyButton(TRUE);
}

void CPagePicViewOption::StepInterval(int delta)
{
    BOOL read = FALSE;
    const int now = static_cast<int>(GetDlgItemInt(IDC_SPEED_EDIT, &read, TRUE));
    // Uses the number typed in the edit when it parses, else the member; e.g. "1000" plus 1 stays
    // 1000, and an empty edit with a member of 5 and a step of -1 gives 4.
    const int next = std::min(kMaxInterval, std::max(kMinInterval, (read ? now : m_nPlaySpeed) + delta));
    m_nPlaySpeed = next;
    SetDlgItemInt(IDC_SPEED_EDIT, static_cast<UINT>(next), TRUE);
    EnableApplyButton(TRUE);
}

void CPagePicViewOption::OnAdd() { m_listMusic.BrowseForMusic(); }

void CPagePicViewOption::OnClear()
{
    m_listMusic.RemoveAll();
    MusicListChanged();
}

void CPagePicViewOption::OnDefault()
{
    if (!QueryDefault())
        return;
    CLumivoShowsApp* app = GetLumivoShowsApp();
    if (!app)
        return;
    // Resets to default-constructed settings and an empty music list before reloading the page
    // from them.
    app->m_viewerSettings = ViewerSettings();
    app->m_backgroundMusic.clear();
    if (::GetFileAttributesW(DefaultMusicPath().c_str()) != INVALID_FILE_ATTRIBUTES)
        app->m_backgroundMusic.push_back(DefaultMusicPath());
    // Guards the EN_CHANGE that the refill below causes.
    m_bLoading = true;
    LoadSetting();
    UpdateData(FALSE);
    m_bLoading = false;
    // Every flag is set so that SaveSetting pushes all live updates for the defaults.
    m_bColorChanged = m_bMusicChanged = m_bFolderThumbChanged = true;
    SaveSetting();
    // The defaults are saved at once, so nothing is left for Apply.
    EnableApplyButton(FALSE);
}

void CPagePicViewOption::OnColor()
{
    m_bColorChanged = true;
    EnableApplyButton(TRUE);
}

void CPagePicViewOption::OnPlayMusic()
{
    m_bMusicChanged = true;
    EnableApplyButton(TRUE);
}

void CPagePicViewOption::OnIntervalChanged()
{
    // Only typing by the user enables Apply; refills during loading do not.
    if (!m_bLoading)
        EnableApplyButton(TRUE);
}

void CPagePicViewOption::OnUp() { StepInterval(1); }
void CPagePicViewOption::OnDown() { StepInterval(-1); }

void CPagePicViewOption::OnFolderThumb()
{
    m_bFolderThumbChanged = true;
    EnableApplyButton(TRUE);
}

void CPagePicViewOption::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CKQPropertyPage::OnHScroll(nSBCode, nPos, pScrollBar);
    // Ignores other horizontal scroll bars; a null pScrollBar passes as long as the slider exists.
    if (!m_sliderVolume.GetSafeHwnd() || (pScrollBar && pScrollBar->GetSafeHwnd() != m_sliderVolume.GetSafeHwnd()))
        return;
    m_nVolume = m_sliderVolume.GetPos();
    ShowVolume();
    EnableApplyButton(TRUE);
    // The volume reaches the viewer while the slider moves; it is saved only through Apply.
    if (g_pPicFullScreenFrame)
        g_pPicFullScreenFrame->SetMusicVolume(m_nVolume);
}
