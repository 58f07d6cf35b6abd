#pragma once
// CSplitView: the splitter's canvas. In split mode the picture lies under a grid of equal pieces
// (the canvas draws it) and a drag scrolls; in crop mode the user draws one rectangle, held to an
// aspect when one is chosen, and the crop applies to the shown picture. The view keeps the
// preview and the status texts up to date through its host, the split frame.
#include <memory>
#include "PicEditView.h"
#include "SplitGeometry.h"

struct ReadPicture;

// What the view needs of the frame around it: the settings bar's sizes, the preview pane, the
// status bar and the pop-up note.
class ISplitViewHost {
public:
    virtual ~ISplitViewHost() = default;
    // The crop size the settings bar holds, in picture pixels.
    virtual SIZE GetCropSize() = 0;
    // The crop size into the bar, shown in its edits.
    virtual void SetCropSize(int width, int height) = 0;
    virtual void SetPictureSize(int width, int height) = 0;
    // A rectangle has been drawn: the bar shows its crop layout.
    virtual void EnterCropLayout() = 0;
    // A copy of the picture into the preview pane, repainted.
    virtual void SetPreview(const CZVImage& picture) = 0;
    virtual void SetStatusText(UINT element, const wchar_t* text) = 0;
    // The note at the cursor ("Please select the area you want to crop").
    virtual void ShowNote(const wchar_t* text) = 0;
    // A picture file that could not be opened; a note unless the host tells it its own way.
    virtual void TellNotLoaded(const wchar_t* path);
    // Files dropped on the picture, opened together as the host opens the files the user chooses
    // (listed, the changed picture asked about once, the last shown and named for the export);
    // false when the host leaves them to the view.
    virtual bool OpenDroppedFiles(const std::vector<std::wstring>&) { return false; }
    // Whether the split frame is the application's main window (the status bar is its own).
    virtual bool IsActiveFrame() { return true; }
};

class CSplitView : public CPicEditView {
public:
    static constexpr int kCropHandleSize = 20;
    // The longest side of the preview handed to the host: the pane shows it fitted, and a large
    // photo is shrunk once instead of copied whole and shrunk again at every paint.
    static constexpr int kPreviewSide = 1024;

    CSplitView();
    ~CSplitView() override;

    void SetHost(ISplitViewHost* host) { m_host = host; }

    // A file into the view: false, with the picture on screen kept, when it does not open. With
    // `read`, the file's picture as a read-ahead read it beforehand.
    BOOL OpenPicture(const wchar_t* path);
    BOOL OpenPicture(const wchar_t* path, std::unique_ptr<ReadPicture> read);
    // A picture handed over from another frame: it has no file.
    BOOL SetImage(const CZVImage& image);
    // The shown picture replaced after a crop; the path stays.
    BOOL ReplaceImage(CZVImage& image);
    // Crops the shown picture to the rectangle (crop mode), or sizes the split preview (split
    // mode). False without a picture or, in crop mode, without a rectangle (the user is told).
    BOOL ApplyCrop();
    BOOL UpdatePreview();
    // Crop mode without a rectangle: the pane shows what the export saves, the picture cut by the
    // margins in force; no note.
    bool PreviewCropMargins();
    void UpdateStatusText(UINT flags, int x, int y);

    // The crop rectangle cleared (and its canvas copy).
    void ClearCropRect();
    bool HasCropRect() const { return cropTracker.m_rect.Width() != 0; }
    // The view as the split geometry sees it.
    SplitViewState ViewState() const;
    // The crop in picture pixels: the rectangle's top left and the bar's crop size, clipped.
    RECT CropPictureRect();
    // The bar's typed crop size applied to the rectangle from its top left.
    void ResizeCropRect(int width, int height);
    bool IsSplitMode() const { return doc.gridOn != 0; }
    void SetSplitMode(bool split);
    void SetPieceSize(float width, float height);
    void SetCropAspect(float aspect);

    // Canvas hooks.
    void OnDrawOverlay(CDC* memDC) override;
    void OnZoomChanged() override;
    void OnHistoryApplied() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CZVRectTracker cropTracker;
    CropMargins margins;
    CStringW picturePath;           // the file on screen; empty for a handed-over picture
    // The file the picture on screen came from, also once it came back changed from another mode
    // (then picturePath is empty: the screen is no longer the file). Its folder, title and type
    // name the export's files, and its rows in the file list stand for the picture as shown.
    CStringW pictureOrigin;
    bool croppedAfterMargins = false;   // the shown picture was cropped after its margins were taken

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    // The original and the undo starting point of a picture shown before them are made.
    afx_msg LRESULT OnUndoStartMade(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    DECLARE_MESSAGE_MAP()

private:
    // The bar's size and the crop rectangle's canvas copy after a new picture.
    void PictureChanged(bool newPicture);
    void RememberCanvasRect();
    void DragScroll(CPoint point, bool repaint);
    void PushCropSize();
    void KeyOnCrop(UINT key, bool shift);
    // The part of the picture the grid's whole pieces cover into the preview, and with
    // pictureSize its size into the bar.
    bool PreviewGridCover(CZVImage& picture, bool pictureSize);

    ISplitViewHost* m_host = nullptr;
    POINT m_pressPoint = {0, 0};
    POINT m_pressPos = {0, 0};
    bool m_pressed = false;
    POINT m_rectOrigin = {0, 0};   // the canvas origin and zoom the canvas rectangle was taken at
    float m_rectZoom = 1.0f;
};
