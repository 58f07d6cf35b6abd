#pragma once
// The page maker's commands apart from any window: which of them the frame offers in which state
// of the page, the grid a free page lays its pictures out in.
#include <windows.h>
#include <cstdint>
#include "PageLayout.h"

// The page maker's own commands (the shared ones are in MainFrameIds.h).
const UINT ID_PAGE_TO_EDITOR = 33003;
const UINT ID_PAGE_TO_COSMET = 32999;
const UINT ID_PAGE_TO_EFFECT = 32775;
const UINT ID_PAGE_ADD_PICTURE = 33104;
const UINT ID_PAGE_BACKGROUND = 33138;
const UINT ID_PAGE_BACKGROUND_OPEN = 33137;
const UINT ID_PAGE_BACKGROUND_COLOUR = 33045;
const UINT ID_PAGE_BACKGROUND_CLEAR = 33046;
const UINT ID_PAGE_SHOW_SOURCE_LIST = 33134;
const UINT ID_PAGE_SHOW_IMAGE_BAR = 33135;
const UINT ID_PAGE_NEW = 32926;
const UINT ID_PAGE_CAPTION_MENU = 33222;

// The page maker's tool bars, their pictures and its keys (PageFrame.rc), and the menu it shares
// with the combiner (CombineFrame.rc).
const UINT IDR_PAGE_TOOLBAR = 439;      // the main tool bar and the keys
const UINT IDB_PAGE_TOOLBAR = 452;
const UINT IDR_PAGE_MODE_BAR = 530;     // the hand-overs to the other modes
const UINT IDB_PAGE_MODE_BAR = 532;
const UINT IDR_PAGE_MENU = 449;         // pop-up 0 the frame's menu, 1 the background menu
const UINT ID_PAGE_MODE_BAR = 33000;
// The Background button's place on the main tool bar, separators counted.
const int kBackgroundButtonIndex = 18;

// What the rules look at.
struct PageFrameState {
    bool hasView = false;
    int layerCount = 0;
    int currentLayerId = -1;      // the view's selected layer
    int currentLayerKind = 0;     // 0 background, 1 free, 2 text, 4 slot, 6 material
    int32_t opener = 3;
    int pictureCount = 0;
    int currentIndex = -1;
    bool currentHasImage = false; // the current picture is one of the user's, not a placeholder
    bool currentLocked = false;   // the selected layer is locked: nothing changes its picture
    float zoom = 1.0f;
    float fitZoom = 1.0f;
    bool modified = false;
    int32_t pageKind = 0;
    bool clipboardHasPicture = false;
    bool sourceListShown = false;
    bool imageBarShown = false;
};

// Whether the command is offered and checked. handled is false for a command the rules do not
// know; Undo and Redo are known and never offered (the page's layers are rebuilt from its model,
// so a layer history would not match it).
struct PageCommandRule {
    bool handled = false;
    PageCommandState state;
};
PageCommandRule PageFrameCommandRule(UINT id, const PageFrameState& s);

// The grid of a free page after pictures were added: columns and rows (each at least 1, so a
// single picture on a tall page still has a column) and the cell inside which a picture is
// sized. Empty (all 0) when the page or the picture count is 0.
struct FreeLayoutGrid {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};
FreeLayoutGrid FreeLayoutGridOf(int width, int height, int pictures);
