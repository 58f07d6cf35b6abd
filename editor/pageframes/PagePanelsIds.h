#pragma once
// Resource ids of the page and combine panels (PagePanels.rc).

// The layout lists' slot filter menu and its commands.
#define IDR_MENU_SCENE_SORT 535
#define ID_SCENE_SLOT_1 33145 // to ID_SCENE_SLOT_9 33153: layouts of exactly 1 to 9 slots
#define ID_SCENE_SLOT_9 33153
#define ID_SCENE_SHOW_ALL 33154
#define ID_SCENE_MORE 33156   // 10 slots or more

// The source list's tool bar pictures.
#define IDB_SRC_OUTLINE 569
#define IDB_SRC_SHADOW 570
// The effect studio's "Clear frame" picture (EffectStudio.rc.inc): one picture for both.
#define IDB_SRC_CLEAR_FRAME 598
#define IDB_SRC_RANDOM 614
