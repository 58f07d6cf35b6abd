#pragma once
// CDlgPosition: the random placement options of the page (picture size range in pixels or in
// percent of the page, angle range, grid or unordered placement, random outlines). "Permutation"
// lays the free pictures out again with the options at once; the caller restores the page and
// the settings on Cancel.
#include <cstdint>
#include <functional>
#include "KQDialog.h"
#include "PageLayout.h"

// A size as shown: pixels of the reference or percent (unit 1 pixel, 0 percent), truncated.
int PlacementSizeShown(float ratio, int reference, int unit);
// The ratio of a shown size; 0 with no reference, so that an empty page divides by nothing.
float PlacementSizeRatio(int shown, int reference, int unit);
// The settings "Permutation" gives the view: sizes in pixels and each range in order.
RandomPlacement PlacementFromRatios(RandomPlacement settings, float minRatio, float maxRatio, int reference);

class CDlgPosition : public CKQDialog {
public:
    explicit CDlgPosition(CWnd* pParent = nullptr);
    ~CDlgPosition() override;

    int m_sizeMin = 0, m_sizeMax = 0;   // pixels when set by the caller, as shown afterwards
    int m_angleMin = 0, m_angleMax = 0;
    int m_unit = 1;                     // 1 pixel, 0 percent
    int m_applied = 0;
    int m_reference = 0;
    float m_minRatio = 0, m_maxRatio = 0;
    int m_rows = 3, m_columns = 4;
    BOOL m_unordered = FALSE, m_outline = FALSE;

    // Lays the page out with the settings ("Permutation"); none: the dialog keeps its fields.
    std::function<void(const RandomPlacement&)> m_onPermutation;

    // The dialog's values as the page's settings.
    RandomPlacement Settings() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnUnit();
    afx_msg void OnMinEdited();
    afx_msg void OnMaxEdited();
    afx_msg void OnAnglesEdited();
    afx_msg void OnHorizontal();
    afx_msg void OnDefaultAngle();
    afx_msg void OnUnordered();
    afx_msg void OnPermutation();
    afx_msg void OnDefault();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSizes();
    void SizeEdited(int id, float& ratio);
    void ShowAngles(int low, int high);
    void ReadGrid();
    void ShowState();
    bool m_updating = false;
};
