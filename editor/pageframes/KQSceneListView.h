#pragma once
// CKQSceneListView: the page layouts of one folder (free scenes, scenes or templates) as
// downloadable materials. A click shows the layout on the page maker's page; the list filters
// its layouts by their number of picture slots and can pick one at random.
#include "KQResListView.h"

// The folders of the three lists, below the data folder.
extern const wchar_t kFreeSceneFolder[];
extern const wchar_t kSceneFolder[];
extern const wchar_t kTemplateFolder[];

// Slot filters: 0 every layout, 1 to 9 exactly that many slots, 10 ten or more.
const int SCENE_FILTER_ALL = 0;
const int SCENE_FILTER_MORE = 10;
// Whether a layout with `slots` slots passes the filter.
bool SceneSlotsPass(int filter, int slots);
// The filter a command of the slot menu sets; -1 for another command.
int SceneFilterOfCommand(UINT id);
// Whether the command's item shows a check mark under the filter.
bool SceneCommandChecked(int filter, UINT id);

// A layout download ended without the file (wParam: the entry's index).
const UINT WM_SCENE_DOWNLOAD_FAILED = 0x70E;
// A layout download went on (wParam: the percentage).
const UINT WM_SCENE_DOWNLOAD_PROGRESS = 0x70F;

class CKQSceneListView : public CKQResListView {
    DECLARE_DYNAMIC(CKQSceneListView)
public:
    CKQSceneListView();
    ~CKQSceneListView() override;

    // The folder the list shows (one of the three above), set before the window is made.
    void SetSceneFolder(const wchar_t* folder);
    const String& GetSceneFolder() const { return m_strSceneFolder; }
    bool IsFreeSceneList() const;
    // Opens the folder again (after the filter changed).
    void ReloadScenes();

    bool LoadFileList(const wchar_t* path) override;
    bool OnUserPageFileFound(const wchar_t* path) override;
    void OnResDownloadProgress(const wchar_t* name, int percent) override;
    void OnDownloadFinish(CKQListFile* item, unsigned int result) override;
    void ShowSortMenu() override;
    // The slot filter menu at the screen point; the menu, or null.
    CBCGPPopupMenu* ShowSortMenuAt(POINT screen);
    void ShowResContent(int index, bool available) override;
    // A layout's name without the "R_" that keeps it out of the random pick: the mark says
    // nothing to the user.
    String ShownName(const wchar_t* caption) override;
    // Shows a layout picked at random among those before the first "R_" one, then adds the
    // pictures the command line named for the page.
    void SelectRandomScene();

    int m_nSlotFilter = SCENE_FILTER_ALL;
    bool m_bRandomStart = false;
    // Layouts shown from this list since its tab was last selected.
    int m_nShownCount = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSlotFilter(UINT id);
    afx_msg void OnUpdateSlotFilter(CCmdUI* pCmdUI);
    afx_msg LRESULT OnDownloadFailed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDownloadProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    String m_strSceneFolder;
    // Set while the start's random pick shows its layout: the page it opens on holds no change.
    bool m_bRandomPicking = false;
};
