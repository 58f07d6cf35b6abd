#pragma once
// CDlgEditorCreateFile: the size of a new document in pixels, centimetres or inches at a
// resolution, its background, and whether it takes the clipboard's picture; 21 preset sizes,
// the first the clipboard picture's.
#include "DlgPictureSizeBase.h"

class CDlgEditorCreateFile : public CDlgPictureSizeBase {
    DECLARE_DYNAMIC(CDlgEditorCreateFile)
public:
    explicit CDlgEditorCreateFile(CWnd* pParent = nullptr);
    ~CDlgEditorCreateFile() override;

    BOOL m_bPaste = FALSE;   // take the clipboard's picture, read after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ReadValues() override;
    afx_msg void OnPresetChange();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyPreset(int index);
};

// What File > New makes, read from the dialog after OK.
struct NewDocumentRequest {
    bool paste = false;   // the clipboard's picture instead of a blank canvas
    RGBQUAD fill = {255, 255, 255, 0};
    int width = 0, height = 0;
    int dpi = 72;
    BYTE alpha = 255;   // the canvas's opacity
};
// The dialog; false when it was not closed with OK.
bool AskNewDocument(CWnd* parent, NewDocumentRequest& request);

// File > New on a document: the dialog, then after OK a blank canvas of the chosen size,
// resolution and background, or the clipboard's picture when the paste box was ticked. FALSE
// when cancelled or when no document was made (the document is then as it was).
class CLayerDocument;
BOOL NewDocumentFromDialog(CWnd* parent, CLayerDocument& document);
