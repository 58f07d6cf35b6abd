#pragma once
// CDialogBarSplit: the splitter's settings bar. The split layout (rows, columns, the piece size,
// quick grids, "Export to combine") or the crop layout (aspect, crop size, "Crop", "Reset
// image"); it computes the piece size, pushes it, the aspect and typed crop sizes into the view,
// and keeps the grid counts in the profile.
#include <array>
#include <map>
#include "KQNumEdit.h"
#include "KQNumSpinCtrl.h"
#include "SplitGeometry.h"
#include "ZVDialogBar.h"

class CSplitView;

// What the bar asks of the split frame.
class ISplitBarHost {
public:
    virtual ~ISplitBarHost() = default;
    virtual void ExportToCombine() {}
    // "Reset image": the file opened again, every crop dropped.
    virtual bool OpenPicture(const wchar_t* path)
    {
        (void)path;
        return false;
    }
    // The frame's title after a mode change ("Split" or "Crop", translated).
    virtual void SetModeTitle(const wchar_t* title) { (void)title; }
    // The reset question; true for Yes.
    virtual bool AskReset();
    // The ratio dialog: false when cancelled.
    virtual bool AskRatio(unsigned& width, unsigned& height);
};

class CDialogBarSplit : public CZVDialogBar {
    DECLARE_DYNAMIC(CDialogBarSplit)
public:
    CDialogBarSplit();
    ~CDialogBarSplit() override;

    void SetView(CSplitView* view) { m_view = view; }
    void SetHost(ISplitBarHost* host) { m_host = host; }

    void UpdateTexts();
    void ShowSplitLayout();
    void EnterSplitMode();
    void EnterCropMode();
    void ApplySplit();
    void ShowCropLayout();
    // A quick grid: rows = columns = n, nothing when both are n already.
    void QuickGrid(int n);
    // What the user is still typing takes effect now, for a command about to read the grid or the
    // crop size (a count typed and Export pressed within the settle delay cut the old grid).
    void SettleTyping();
    void ChooseRatio(int item);
    void SetPictureSize(int width, int height);
    void SetCropSize(int width, int height);
    // Reads a profile count, held to 1 to 100.
    static int ReadCount(const wchar_t* entry);
    // Docked across its frame: the rows fitted to the frame's width, the height they need.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

    unsigned m_cropWidth = 0, m_cropHeight = 0;
    unsigned m_pieceWidth = 0, m_pieceHeight = 0;
    float m_aspect = 0;
    float m_pieceWidthF = 0, m_pieceHeightF = 0;
    int m_pictureWidth = 0, m_pictureHeight = 0;
    int m_rows = 3, m_columns = 3;
    int m_splitMode = 1;
    int m_ratio = 0;

    CKQNumEdit m_editPieceWidth, m_editPieceHeight, m_editRows, m_editColumns, m_editCropWidth, m_editCropHeight;
    CKQNumSpinCtrl m_spinRows, m_spinColumns;
    CBCGPComboBox m_comboRatio;
    // The buttons with pictures: the quick grids, "Export to combine", "Crop", "Reset image".
    CBCGPButton m_btnGrid2, m_btnGrid3, m_btnGrid4, m_btnToCombine, m_btnCrop, m_btnReset;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSplitRadio();
    afx_msg void OnCropRadio();
    afx_msg void OnGrid2();
    afx_msg void OnGrid3();
    afx_msg void OnGrid4();
    afx_msg void OnToCombine();
    afx_msg void OnCrop();
    afx_msg void OnReset();
    afx_msg void OnRatio();
    afx_msg void OnPieceEdited();
    afx_msg void OnCountEdited();
    afx_msg LRESULT OnValueSettled(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The bar's number boxes: counts, piece size and crop size.
    std::array<CKQNumEdit*, 6> NumberBoxes();
    void ComputePieceSize();
    void ShowControls(const int* ids, size_t count, bool show);
    void UpdateSpinRanges();
    // Labels, choices and buttons as wide as their translated words (and pictures), the rest
    // of each layout's row moved along, into a second row where the bar is too narrow.
    void FitCaptions();
    std::map<int, CRect> m_home;   // the controls' places in the template
    int m_fitWidth = 0;            // the client width the rows were fitted to, 0 before docking
    int m_rowCount = 1;            // the rows the longer layout takes
    CSplitView* m_view = nullptr;
    ISplitBarHost* m_host = nullptr;
    ISplitBarHost m_defaultHost;
    bool m_quiet = false;
};
