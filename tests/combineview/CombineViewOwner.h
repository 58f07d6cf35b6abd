#pragma once
// A test or demo frame that holds a combine view: the page model's owner answering as the
// combine frame does (the model is the combiner's, the choice is the view's, by picture id), and
// a view host that lets pass what only the combine frame's panes would show.
#include <cstdint>
#include "CombineView.h"
#include "PagesManage.h"

class CombineViewOwner : public PagesOwner {
public:
    void LockSourceList() override {}
    void UnlockSourceList() override {}
    bool IsCombiner() const override { return true; }
    bool TakeResetRequest() override { return ChoosingView().TakeLayoutStarted(); }
    bool SelectedPicture(uint32_t& id) override
    {
        id = ChoosingView().SelectedPictureId();
        return true;
    }
    bool SelectPicture(uint32_t id) override
    {
        ChoosingView().SelectPicture(id);
        return true;
    }

protected:
    // The view whose choice is the model's current picture.
    virtual CCombineView& ChoosingView() = 0;
};

class QuietCombineViewHost : public ICombineViewHost {
public:
    void SetModified() override {}
    void RefreshSourceList() override {}
    void DropSourceThumbnail(int) override {}
    void EnableSourceButton(UINT) override {}
    void ShowInImageBar(int) override {}
    void ReplaceCurrentPicture() override {}
    void DeleteCurrentPicture() override {}
    void LoadCellDelay(DWORD) override {}
    void ShowNote(const wchar_t*) override {}
};
