#include "FrameView.h"
#include <algorithm>
#include "BCGPFrameWnd.h"
#include "EditTool.h"
#include "EffectStudioIds.h"

BEGIN_MESSAGE_MAP(CFrameView, CPicEditView)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
const int kOriginalBrush = 17;
} // namespace

bool CFrameView::TakeBaseCopy()
{
    if (doc.layers.layers.empty()) {
        baseCopy = CZVImage();
        return false;
    }
    // The picture as shown: the layer's source can lag behind it after an undo (a frame undone
    // would come back with the next change of the rows).
    const CLayerInfo& background = doc.layers.layers.front();
    baseCopy = background.displayed;
    return true;
}

bool CFrameView::TakeOriginal()
{
    if (!TakeBaseCopy()) {
        original = CZVImage();
        return false;
    }
    original = baseCopy;
    return true;
}

void CFrameView::PrepareBrushSource(int mosaic)
{
    mosaicSize = std::max(1, mosaic);
    PrepareBrushImage();
}

void CFrameView::PrepareBrushImage()
{
    if (!brushStale || brushType != kOriginalBrush) {
        CPicEditView::PrepareBrushImage();
        return;
    }
    // The "Original" brush paints the picture as it was opened back over the background.
    if (m_hWnd) {
        const int side = std::max(1, static_cast<int>(brushSize * doc.zoom));
        SetBrushCursor(side, side);
    }
    doc.layers.currentId = 0;
    doc.layers.currentType = LAYER_BACKGROUND;
    brushPicture.Destroy();
    const CLayerInfo* background = doc.layers.GetLayer(0);
    if (background && !background->locked && original.IsValid() && brushPicture.Copy(original) &&
        !brushPicture.AlphaIsValid() && brushPicture.AlphaCreate())
        brushPicture.AlphaSet(255);
    brushLayer = background ? background->serial : 0;
    brushStale = 0;
}

BOOL CFrameView::TurnPicture(bool mirror)
{
    if (doc.layers.layers.empty())
        return FALSE;
    doc.layers.currentId = 0;
    doc.layers.currentType = LAYER_BACKGROUND;
    if (mirror)
        FlipLayerHorizontal();
    else
        FlipLayerVertical();
    TurnCopies(mirror);
    if (CLayerInfo* background = doc.layers.GetLayer(0))
        background->ClearZoomedCopy();
    RequestRedraw();
    return TRUE;
}

void CFrameView::TurnCopies(bool mirror)
{
    for (CZVImage* picture : {&baseCopy, &original, &brushPicture})
        if (picture->IsValid())
            mirror ? picture->Mirror() : picture->Flip();
    if (pictureTurned)
        pictureTurned(mirror);
}

void CFrameView::OnHistoryTurn(int32_t turn, int32_t id)
{
    if (id == 0)
        TurnCopies(turn == HISTORY_TURN_MIRROR);
}

BOOL CFrameView::MirrorPicture()
{
    return TurnPicture(true);
}

BOOL CFrameView::FlipPicture()
{
    return TurnPicture(false);
}

void CFrameView::OnLayerMenuRequest()
{
    // Only while the studio is the window the user works in.
    CWnd* main = AfxGetMainWnd();
    auto* top = DYNAMIC_DOWNCAST(CBCGPFrameWnd, GetTopLevelParent());
    if (!main || main != top || !top)
        return;
    ShowLayerMenu(IDR_EFFECT_LAYER_MENU);
}

void CFrameView::OnHistoryApplied()
{
    if (backgroundChanged)
        backgroundChanged();
}

bool CFrameView::OpenDropped(const wchar_t* path)
{
    return openPicture ? openPicture(path) : CPicEditView::OpenDropped(path);
}

void CFrameView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Whether this press painted on the background, known before the release records it.
    const CLayerInfo* current = doc.layers.GetCurrentLayer();
    const bool painted = strokePainted && ToolPaints(tool) && current && current->id == 0;
    CPicEditView::OnLButtonUp(nFlags, point);
    if (painted && backgroundChanged)
        backgroundChanged();
}

