#pragma once
// The split frame's resources and commands (SplitFrame.rc), and the export dialog's controls.
#define IDR_SPLIT_TOOLBAR 553      // tool bar and accelerators
#define IDR_SPLIT_MENU 554         // the caption's "Menu": main menu and "Window"
#define IDB_SPLIT_TOOLBAR 557      // the tool bar's images
#define IDB_SPLIT_CAPTION 559      // the caption buttons' images: menu, (spare), skin, editor, page
#define IDD_SPLIT_EXPORT 624

// Commands.
#define ID_SPLIT_OPEN 33104
#define ID_SPLIT_EXPORT 32901
#define ID_SPLIT_TO_EDITOR 33003
#define ID_SPLIT_TO_COSMET 32999
#define ID_SPLIT_TO_PAGE 33002
#define ID_SPLIT_TO_COMBINE 33172
#define ID_SPLIT_CAPTION_MENU 33222
#define ID_SPLIT_CAPTION_SKIN 334
#define ID_SPLIT_SHOW_SETTINGS 33227
#define ID_SPLIT_SHOW_PREVIEW 33228
#define ID_SPLIT_SHOW_LIST 33229
#define ID_SPLIT_EXPORT_CANCEL 33230

// Panes.
#define ID_SPLIT_SETTINGS_BAR 32807
#define ID_SPLIT_PREVIEW_BAR 32808
#define ID_SPLIT_LIST_BAR 32809

// The export dialog.
#define IDC_EXPORT_FOLDER_LABEL 1101
#define IDC_EXPORT_FOLDER 1102
#define IDC_EXPORT_TYPE_LABEL 1103
#define IDC_EXPORT_TYPE 1104
#define IDC_EXPORT_QUALITY_LABEL 1105
#define IDC_EXPORT_QUALITY_SLIDER 1106
#define IDC_EXPORT_QUALITY_EDIT 1107
#define IDC_EXPORT_QUALITY_VALUE 1108
#define IDC_EXPORT_OPEN_FOLDER 1109
