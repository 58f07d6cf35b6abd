#pragma once
// The colour of an outlook-bar button's label over the ground the look fills it with: the front
// button's label takes the look's accent where that shows on its tint, else the bar's text.
#include <windows.h>
#include "SkinUIDef.h"

namespace skinui {
SKINUI_API COLORREF OutlookLabelColor(bool active);
} // namespace skinui
