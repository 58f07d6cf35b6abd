#pragma once
// CKQFrameListView: the list of photo frames. Each thumbnail shows its frame laid over a small
// copy of the picture being edited; applying an item opens the photo frame dialog on it.
#include <mutex>
#include "KQResListView.h"
#include "ZVImage.h"

class CDlgFrameMain;
class IOnePictureFrame;

// The width of the small copy the thumbnails frame.
const long FRAME_PREVIEW_WIDTH = 128;
// How much of the small copy the frame's border takes in a thumbnail.
const float FRAME_THUMBNAIL_ZOOM = 0.35f;

class CKQFrameListView : public CKQResListView {
    DECLARE_DYNAMIC(CKQFrameListView)
public:
    CKQFrameListView();
    ~CKQFrameListView() override;

    // Takes the editor's current layer, or the page maker's current picture, as the picture the
    // thumbnails frame (the default picture when its view has no window, or when the page has no
    // pictures) and builds the thumbnails again. An empty picture, or no
    // picture being edited, keeps the picture taken before.
    void UpdatePreviewSource();
    // UpdatePreviewSource when the studio's picture or the editor's current layer shows other
    // pixels than the thumbnails were made from (another layer, or a step that changed it).
    void FollowPreviewSource();
    // The same from a given picture; false (and nothing changed) for an empty one.
    bool SetPreviewSource(const CZVImage& picture);
    // The thumbnails on the list's own picture, as before any picture opened.
    void ShowDefaultPreview();
    // A copy of the picture the thumbnails frame.
    bool CopyPreviewSource(CZVImage& copy);

    bool LoadImageIcon(ALT::TListIter<CKQListFile>& entry, const wchar_t* path, int fileIndex) override;
    void ShowResContent(int index, bool bCached) override;
    // Opens the frame dialog with the item's frame on the editor's current layer (Ok keeps the
    // result as one step of the history) or on the page maker's current picture.
    void ApplyFrame(int index, bool show);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

private:
    // The page maker's branches: false when the pages frame is not in front.
    bool UpdatePreviewFromPage();
    bool ApplyFrameToPage(int index);
    // The dialog given the item's frame file and the type its description names; false without a file.
    bool PrepareFrameDialog(int index, CDlgFrameMain& dialog);
    // The studio's branch: its framed picture becomes the base copy, the one before is kept.
    void ApplyFrameToStudio(IOnePictureFrame& studio, int index);
    // The studio's or the editor's picture made the preview source; only when it changed since
    // the thumbnails were made from it when `onlyChanged`.
    void TakePreviewSource(bool onlyChanged);
    bool MakePreviewSource(const CZVImage& picture, uint64_t mark);
    // The same from a picture of any size, sampled down first.
    bool MakeSampledPreviewSource(const CZVImage& picture, uint64_t mark);

    CZVImage m_imageDefault;
    CZVImage m_imagePreview; // under m_previewLock: the preview worker frames it
    std::mutex m_previewLock;
    uint64_t m_sourceMark = 0;   // the fingerprint of the picture the preview source was made from
};
