#pragma once
// The pictures a run could not handle, each with its reason; Copy puts the list on the
// clipboard as text.
#include <vector>
#include "BatchEngine.h"
#include "KQDialog.h"

class CDlgBatchReport : public CKQDialog {
public:
    explicit CDlgBatchReport(const BatchSummary& summary, CWnd* parent = nullptr);

    // The list as Copy puts it on the clipboard.
    std::wstring CopyText() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCopy();
    DECLARE_MESSAGE_MAP()

    // Widens the dialog, its list and title, as far as the screen allows, to show both columns
    // whole; OK moves with the right edge.
    void WidenToColumns(HWND list);

private:
    BatchSummary m_summary;
};
