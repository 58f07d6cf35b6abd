#pragma once
// CFrameView: the effect studio's picture view. Besides the editor's picture view it keeps the
// base copy the adjustments start from (the background as it was last taken) and the file the
// picture was opened from, which "Reset image" opens again.
#include "PicEditView.h"

class CFrameView : public CPicEditView {
public:
    // The background layer as it is now becomes the base copy. False without layers.
    bool TakeBaseCopy();

    CZVImage baseCopy;
    CStringW sourcePath;
};
