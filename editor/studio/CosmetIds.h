#pragma once
// Resource and command ids of the cosmetics mode (Cosmet.rc.inc).
#define IDR_COSMET_FRAME 447          // the tool bar and the frame's title
#define IDB_COSMET_BAR 451            // the tool bar's pictures, in its button order
#define IDB_COSMET_TABS 308           // the side bar's tab icons, magenta transparent
#define IDR_COSMET_MENU 526           // sub-menu 0: the tool bar's Menu drop-down
#define IDR_COSMET_LAYER_MENU 555
#define IDD_COSMET_CONTEXT_BAR 421
#define IDD_EDITOR_BRUSH 223
#define IDC_BRUSH_SIZE_EDIT 1057
#define IDC_BRUSH_COLOR 1060
#define IDC_BRUSH_SIZE_LABEL 1182
#define IDC_BRUSH_SIZE_SLIDER 1183

#define ID_COSMET_CONTEXT_BAR 32821
#define ID_COSMET_METHOD_BAR 0x8040
#define ID_COSMET_MENU_BUTTON 33103
#define ID_MODE_TO_EDITOR 33003
#define ID_MODE_TO_EFFECT 32775
