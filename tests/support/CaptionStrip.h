#pragma once
// A frame's caption strip as it paints itself, read back: how it shows its buttons' states.
#include <windows.h>
#include "SkinUI.h"
#include "WindowTestApp.h"

namespace testsupport {

// Whether the caption strip, painted as it paints itself, draws the button in the caption's live
// text colour. A button that can act does; a disabled one shows grey. False for no such button.
inline bool CaptionButtonDrawnLive(CBCGPRibbonBar& ribbon, UINT id)
{
    CBCGPBaseRibbonElement* button = ribbon.FindByID(id);
    CRect client;
    ribbon.GetClientRect(&client);
    CRect rect;
    if (!button || !rect.IntersectRect(button->GetRect(), client))
        return false;
    CPixelCanvas strip(client.Width(), client.Height(), RGB(255, 0, 255));
    ribbon.DoPaint(&strip.DC());
    const COLORREF live = CBCGPVisualManager::GetInstance()->GetRibbonCaptionTextColor(TRUE);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (strip.At(x, y) == live)
                return true;
    return false;
}

} // namespace testsupport
