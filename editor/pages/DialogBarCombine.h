#pragma once
// CDialogBarCombine: the combiner's grid bar: how the cell size is chosen (a reference size,
// a picture's size or a fixed canvas), the cell size, rows, columns, the margin, quick grids
// and "Rotate 90°", with the canvas the grid makes. Every edit goes through the settings'
// rules; a change that needs a new composition runs the layout pass, the margin slider only
// the light one. The record is copied whole into the other settings bars after each change.
#include <initializer_list>
#include <vector>
#include "CombineSettings.h"
#include "KQFlatButton.h"
#include "KQNumEdit.h"
#include "ZVDialogBar.h"

class CCombineView;
class CPagesManage;

// What the combiner's settings bars ask of their frame.
class ICombineBarHost {
public:
    virtual ~ICombineBarHost() = default;
    virtual CCombineView* CombineView() = 0;
    virtual CPagesManage& CombineModel() = 0;
    // The model's pictures' sizes, in cell order.
    virtual std::vector<SIZE> PictureSizes() = 0;
    // The mode switch of the animation bar: the frame's title, and the document path dropped so
    // that the next save asks where.
    virtual void SetFrameTitle(const wchar_t* title) { (void)title; }
    virtual void ClearDocumentPath() {}
    // Before every layout pass: the animation bar's playback stops.
    virtual void StopPlayback() {}
};

// A bar that shows the combiner's settings: the sync hands it the whole record.
class ICombineSettingsBar {
public:
    virtual ~ICombineSettingsBar() = default;
    virtual void TakeSettings(const CombineSettings& settings) = 0;
};

// One layout pass of the settings for a bar's host: full (a new composition) or light (the
// cells moved, their opacity changed). False when there is no view or the grid cannot be made.
bool RunBarLayout(ICombineBarHost* host, CombineSettings& settings, COLORREF outlineColour, bool full);

// A flat picture button of a bar showing a picture of the resources.
void SetCombineButtonPicture(CWnd& bar, int control, UINT picture);

// The profile section "Combine" of the application.
class CAppCombineProfile : public CombineProfile {
public:
    int GetInt(const wchar_t* key, int defaultValue) override;
    void WriteInt(const wchar_t* key, int value) override;
};

// What the combiner's settings bars share: the record, read from the profile at construction and
// written back when the bar goes (null profile: the application's), the frame they work for, the
// other bars they keep in step, their number boxes and the layout passes with their counts.
class CCombineSettingsBar : public CZVDialogBar, public ICombineSettingsBar {
    DECLARE_DYNAMIC(CCombineSettingsBar)
public:
    explicit CCombineSettingsBar(CombineProfile* profile);
    ~CCombineSettingsBar() override;

    void SetHost(ICombineBarHost* host) { m_host = host; }
    void AddPeer(ICombineSettingsBar* peer) { m_peers.push_back(peer); }
    const CombineSettings& Settings() const { return m_settings; }
    void TakeSettings(const CombineSettings& settings) override;
    void LoadSettings();
    void SaveSettings();
    // The full layout pass, or the light one (positions and opacity); a full one syncs the peers.
    bool ApplyLayout();
    bool RefreshLayout();
    // The record into the other bars.
    void SyncPeers();
    // Completed passes, for tests and the status line.
    int m_fullPasses = 0, m_lightPasses = 0;

protected:
    // The record into the controls, without their change handlers reacting.
    virtual void ShowSettings() = 0;
    // The outline colour a layout pass draws with: the record's.
    virtual COLORREF OutlineColour();
    struct NumberBox {
        int id;
        int value;
    };
    // Each box shows its value; a box being typed in keeps its text while it already says it.
    void ShowNumbers(std::initializer_list<NumberBox> boxes);
    int ReadNumber(int id) const;
    // A box the user has emptied: no value yet. It changes nothing and waits until it settles,
    // when it shows the value in force again (no "1" under the caret while the user types).
    bool Emptied(int id) const;
    // The user changed the box and has not yet left it alone for its settle delay.
    bool StillTyping(int id) const;
    // A typed value through a rule: the record, then the controls and the other bars.
    void Edited(const CombineSettings& next);
    // A slider let go: its value through a rule, shown, laid out fully or lightly, synced.
    void Released(const CombineSettings& next, bool full);
    afx_msg LRESULT OnValueSettled(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CombineSettings m_settings;
    CombineProfile* m_profile;
    CAppCombineProfile m_appProfile;
    ICombineBarHost* m_host = nullptr;
    std::vector<ICombineSettingsBar*> m_peers;
    bool m_quiet = false;
};

class CDialogBarCombine : public CCombineSettingsBar {
    DECLARE_DYNAMIC(CDialogBarCombine)
public:
    explicit CDialogBarCombine(CombineProfile* profile = nullptr) : CCombineSettingsBar(profile) {}

    void UpdateTexts();
    void SyncAdvancedBar() { SyncPeers(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnMarginChange();
    afx_msg void OnRowsChange();
    afx_msg void OnColumnsChange();
    afx_msg void OnCellWidthChange();
    afx_msg void OnCellHeightChange();
    afx_msg void OnRowsPlus();
    afx_msg void OnRowsMinus();
    afx_msg void OnColumnsPlus();
    afx_msg void OnColumnsMinus();
    afx_msg void OnGrid2();
    afx_msg void OnGrid3();
    afx_msg void OnGrid4();
    afx_msg void OnSizeModeChange();
    afx_msg void OnCanvasPresetChange();
    afx_msg void OnCellPresetChange();
    afx_msg void OnRotate();
    afx_msg void OnMarginReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnLongPressDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLongPressUp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSettings() override;
    // A button's change: shown, laid out when the buttons are not held, synced.
    void Stepped(const CombineSettings& next);
    void ShowPresetLists();
    int CanvasPreset() const;

    CKQNumEdit m_editMargin, m_editRows, m_editColumns, m_editWidth, m_editHeight;
    CKQLongPressButton m_btnRowsPlus, m_btnRowsMinus, m_btnColumnsPlus, m_btnColumnsMinus;
    CBCGPButton m_btnGrid2, m_btnGrid3, m_btnGrid4, m_btnRotate;
    CBCGPComboBox m_comboSizeMode, m_comboCellPreset, m_comboCanvasPreset;
    CBCGPSliderCtrl m_sliderMargin;
};
