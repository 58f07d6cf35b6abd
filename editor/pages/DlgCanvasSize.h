#pragma once
// CDlgCanvasSize: the combiner's custom canvas: a size from the preset list or typed in pixels,
// centimetres or inches at a resolution, and the canvas colour or a transparent canvas. The
// size, unit, resolution and colour controls work as in the new document dialog.
#include "CombineBarsIds.h"
#include "DlgPictureSizeBase.h"

class CDlgCanvasSize : public CDlgPictureSizeBase {
    DECLARE_DYNAMIC(CDlgCanvasSize)
public:
    explicit CDlgCanvasSize(CWnd* pParent = nullptr);
    ~CDlgCanvasSize() override;

    BOOL m_bClipboard = FALSE;   // the size was taken from the clipboard picture

    // The canvas the result asks for: its size in whole pixels (rounded as a new document's)
    // and its colour, with alpha 0 under "Automatic transparency".
    struct Canvas {
        int width, height;
        RGBQUAD colour;
    };
    Canvas GetCanvas() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPresetChange();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyPreset(int index);
};
