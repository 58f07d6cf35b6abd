#pragma once
// CFrameMethodBar: the effect studio's side bar with four pages of ways to change the picture:
// the "Basic" and "Filter" effect presets, the "Material" stickers and the "Photo frame" list.
// What a click on an item does is the lists' own business; the bar builds, feeds and tints them.
#include "KQEffectListView.h"
#include "KQFrameListView.h"
#include "MaterialView.h"
#include "ModeMethodBar.h"
#include "SkinUI.h"

class CFrameMethodBar : public CModeMethodBar {
    DECLARE_DYNCREATE(CFrameMethodBar)
public:
    // Set when the studio opens a picture; the studio then refreshes the frame list and clears it.
    int32_t refreshMark = 1;
    // The last page the tab strip asked to animate to.
    int32_t animationArgument = 0;
    CKQEffectListView basic;
    CKQEffectListView filter;
    CMaterialView material;
    CKQFrameListView frames;

    // The four tab captions in the user's language again.
    void UpdateTexts();
    // The lists' backgrounds from the skin's bar colour, redrawn at once.
    void ApplySkin();
    // Every list stops its folder walk and thumbnail worker.
    void StopAll();
    // The previews of both preset lists and the frame thumbnails made again from the studio's picture.
    void RefreshPreviews();
    // The previews and thumbnails made again only when the studio's picture shows other pixels
    // than they were made from.
    void FollowPicture();

    BOOL OnBeforeAnimation(int nPage) override;

private:
    int OnCreateBar() override;
};
