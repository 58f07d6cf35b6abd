#include "FrameView.h"

bool CFrameView::TakeBaseCopy()
{
    if (doc.layers.layers.empty()) {
        baseCopy = CZVImage();
        return false;
    }
    const CLayerInfo& background = doc.layers.layers.front();
    baseCopy = background.source.IsValid() ? background.source : background.displayed;
    return true;
}
