#pragma once
// Resource numbers of the page view.
#define IDR_PAGE_LAYER_MENU_RES 524
