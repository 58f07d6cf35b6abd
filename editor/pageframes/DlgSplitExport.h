#pragma once
// CDlgSplitExport: where the splitter's export goes and how: the output folder (from the source
// picture's folder), the file type ("Original Format" keeps each picture's own), the quality of
// the types that have one, and whether the folder opens afterwards. It keeps nothing between
// exports.
#include <string>
#include "KQDialog.h"
#include "SplitExport.h"

class CDlgSplitExport : public CKQDialog {
    DECLARE_DYNAMIC(CDlgSplitExport)
public:
    explicit CDlgSplitExport(CWnd* pParent = nullptr);

    // What the export takes from the dialog.
    SplitExportOptions Options() const;

    std::wstring m_sourcePath;   // set before DoModal; empty for a picture without a file
    std::wstring m_folder;
    CBCGPEdit m_folderEdit;
    CBCGPComboBox m_typeCombo;
    CBCGPSliderCtrl m_qualitySlider;
    int m_quality = 0;           // 0: the library's own
    CBCGPEdit m_qualityEdit;
    int m_typeCode = 0;          // 0: each picture's own format
    BOOL m_openFolder = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnTypeChanged();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnQualityEdited();
    afx_msg void OnFolderEdited();
    DECLARE_MESSAGE_MAP()

private:
    void EnableQuality(bool enable);
    void ShowQualityStep(int step);
    bool m_settingQuality = false;
};
