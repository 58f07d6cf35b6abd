#pragma once
// Resource and command ids of the effect studio (EffectStudio.rc.inc): its tool bar, caption
// buttons and menus, and the parameter bar's dialog with its controls and pictures.

#define IDR_EFFECT_TOOLBAR 448
#define IDR_EFFECT_MENU 450          // the caption's "Menu" pop-up
#define IDB_EFFECT_TOOLBAR 508       // the tool bar's 32 x 32 pictures, cold and hot
#define IDR_EFFECT_LAYER_MENU 575
#define IDB_EFFECT_CAPTION 1057      // the caption buttons' 24 x 24 pictures

// The parameter bar.
#define IDD_EFFECT_BAR 590
#define ID_EFFECT_BAR 31020

// The method bar on the left: its tab pictures (four 128 x 40, magenta transparent) and its id.
#define IDB_FRAME_METHOD_TABS 191
#define ID_FRAME_METHOD_BAR 31021
#define IDB_BRUSH_ORIGINAL 591
#define IDB_BRUSH_MOSAIC 592
#define IDB_BRUSH_GREY 593
#define IDB_BRUSH_BLUR 594
#define IDB_BRUSH_REPAIR 595
#define IDB_BRUSH_RED_EYE 596
// The splitter's "Reset" picture (editor/pages/SplitBar.rc), linked into every program with the studio.
#define IDB_RESET_IMAGE 597
#define IDB_CLEAR_FRAME 598
#define IDB_SELECT_POINTER 604
#define IDB_SELECT_HEART 605
#define IDB_SELECT_LASSO 606
#define IDB_SELECT_POLYGON 607
#define IDB_SELECT_RECT 608
#define IDB_SELECT_CIRCLE 609
#define IDB_SELECT_ROUND 610
#define IDB_SELECT_WAND 611

#define IDC_RESET_IMAGE 1434
#define IDC_CLEAR_FRAME 1534
#define IDC_BRIGHTNESS_LABEL 1574
#define IDC_BRIGHTNESS_EDIT 1575
#define IDC_BRIGHTNESS_SPIN 1576
#define IDC_BRIGHTNESS_SLIDER 1577
#define IDC_CONTRAST_LABEL 1578
#define IDC_CONTRAST_EDIT 1579
#define IDC_CONTRAST_SPIN 1580
#define IDC_CONTRAST_SLIDER 1581
#define IDC_SATURATION_LABEL 1145
#define IDC_SATURATION_EDIT 1143
#define IDC_SATURATION_SPIN 1470
#define IDC_SATURATION_SLIDER 1472
#define IDC_HUE_LABEL 1471
#define IDC_HUE_EDIT 1210
#define IDC_HUE_SPIN 1469
#define IDC_HUE_SLIDER 1064
#define IDC_SELECT_LABEL 1585
#define IDC_SELECT_POINTER 1528
#define IDC_SELECT_RECT 1439
#define IDC_SELECT_ROUND 1187
#define IDC_SELECT_CIRCLE 1080
#define IDC_SELECT_HEART 1584
#define IDC_SELECT_POLYGON 1188
#define IDC_SELECT_LASSO 1586
#define IDC_SELECT_WAND 1189
#define IDC_BRUSH_LABEL 1583
#define IDC_BRUSH_ORIGINAL 1527
#define IDC_BRUSH_MOSAIC 1438
#define IDC_BRUSH_GREY 1186
#define IDC_BRUSH_BLUR 1079
#define IDC_BRUSH_REPAIR 1582
#define IDC_BRUSH_RED_EYE 1185
#define IDC_PEN_LABEL 1182
#define IDC_PEN_EDIT 1057
#define IDC_PEN_SPIN 1460
#define IDC_PEN_SLIDER 1183
#define IDC_MOSAIC_LABEL 1564
#define IDC_MOSAIC_EDIT 1058
#define IDC_MOSAIC_SPIN 1461
#define IDC_MOSAIC_SLIDER 1184

// Commands.
#define ID_CAPTION_EFFECT_SKIN 334
#define ID_CAPTION_EFFECT_MENU 33222
#define ID_SEND_TO_EDITOR 33003
