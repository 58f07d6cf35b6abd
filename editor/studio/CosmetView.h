#pragma once
// CCosmetView: the cosmetics frame's picture. Painting, the face tools, zoom, undo and files are
// the picture view's; this view adds a shorter layer menu (lock, duplicate, delete, front, back,
// options) and asks before the Delete key removes a layer.
#include "PicEditView.h"

class CCosmetView : public CPicEditView {
public:
    // The layer menu of this view and its item states, from the layers.
    struct LayerItemState {
        bool enabled;
        bool checked;
    };
    static LayerItemState LayerMenuState(UINT id, const CLayeredManage& layers);
    // Every item of the menu in the state the layers give it.
    static void SetLayerMenuStates(HMENU menu, const CLayeredManage& layers);

    void OnDeleteLayerRequest() override;
    void OnLayerMenuRequest() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A dropped file opens as the view opens it; once its picture is in, the note asking for a
    // picture goes and fileOpened is told.
    bool OpenDropped(const wchar_t* path) override;
    // A dropped file became the picture.
    std::function<void()> fileOpened;
};
