#pragma once
// The combine frame's resources and commands (CombineFrame.rc), its panes and the source pane's
// buttons.
#define IDR_COMBINE_MENU 449        // pop-up 0 the caption's "Menu", pop-up 1 "Insert new background"
#define IDR_COMBINE_TOOLBAR 538     // tool bar and accelerators
#define IDR_COMBINE_FRAME 553       // icon and title
#define IDB_COMBINE_TOOLBAR 556     // the tool bar's hot images
#define IDB_COMBINE_TOOLBAR_COLD 539

// Commands.
#define ID_COMBINE_ADD_PICTURE 33104
#define ID_COMBINE_SAVE 32901
#define ID_COMBINE_SAVE_AS 32923
#define ID_COMBINE_TO_EDITOR 33003
#define ID_COMBINE_TO_COSMET 32999
#define ID_COMBINE_TO_EFFECT 32775
#define ID_COMBINE_CAPTION_MENU 33222
#define ID_COMBINE_CAPTION_SKIN 334
#define ID_COMBINE_SHOW_LIST 33134
#define ID_COMBINE_SHOW_IMAGE 33135
#define ID_COMBINE_BACKGROUND 33138
#define ID_COMBINE_BACKGROUND_OPEN 33137
#define ID_COMBINE_BACKGROUND_COLOR 33045
#define ID_COMBINE_BACKGROUND_TRANSPARENT 33046
#define ID_COMBINE_DELETE 32857          // the Delete key: the view's delete request

// Panes.
#define ID_COMBINE_SOURCE_PANE 32821
#define ID_COMBINE_BASIC_BAR 31017
#define ID_COMBINE_ADVANCED_BAR 31018
#define ID_COMBINE_ANIMATION_BAR 31019
#define ID_COMBINE_LIST_PANE 33002
#define ID_COMBINE_IMAGE_PANE 32808

// The source pane's buttons.
#define ID_SOURCE_SELECT_ALL 7014
#define ID_SOURCE_DESELECT 7015
#define ID_SOURCE_ADD 7016
