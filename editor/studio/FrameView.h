#pragma once
// CFrameView: the effect studio's picture view. Besides the editor's picture view it keeps the
// base copy the adjustments start from (the background as it was last taken), the picture as it
// was opened (what the "Original" brush paints with) and the file it came from, which "Reset
// image" opens again.
#include <functional>
#include "PicEditView.h"

class CFrameView : public CPicEditView {
public:
    // The background layer as it is now becomes the base copy. False without layers.
    bool TakeBaseCopy();
    // The background layer as it is now becomes the original and the base copy.
    bool TakeOriginal();
    // Makes the brush picture of the current brush when it is due; mosaic: the cell size of
    // the mosaic brush.
    void PrepareBrushSource(int mosaic);
    void PrepareBrushImage() override;
    // Mirrors (left-right) or flips (top-bottom) the background with its base copy, its
    // original and the brush picture. FALSE without a layer.
    BOOL MirrorPicture();
    BOOL FlipPicture();
    // The view's layer menu: the studio's own, translated.
    void OnLayerMenuRequest() override;

    CZVImage baseCopy;
    // The base copy from before the last photo frame, while "Clear frame" can still go back to it.
    CZVImage unframedCopy;
    // The picture as opened, upright and turned with every mirror and flip since.
    CZVImage original;
    CStringW sourcePath;
    // Told when the background changed by the user's hand on the canvas or by undo and redo.
    std::function<void()> backgroundChanged;
    // Told when the picture turned, by the user or by undo and redo of a turn (true: left-right).
    std::function<void(bool mirror)> pictureTurned;
    // Opens a picture file dropped on the view; the view's own opening without it.
    std::function<bool(const wchar_t* path)> openPicture;

protected:
    void OnHistoryApplied() override;
    void OnHistoryTurn(int32_t turn, int32_t id) override;
    bool OpenDropped(const wchar_t* path) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    BOOL TurnPicture(bool mirror);
    // The base copy, the original and the brush picture turn with the background.
    void TurnCopies(bool mirror);
};
