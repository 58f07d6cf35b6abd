#pragma once
// CDlgFrameMain: the photo frame dialog of the editor and the effect studio. It frames the
// host's picture (the editor's background from its source, a picture layer as shown and turned
// by its angle afterwards, the studio's layer 0 as shown) and shows each render on that layer.
#include "DlgFrameBase.h"

class CDlgFrameMain : public CDlgFrameBase {
    DECLARE_DYNAMIC(CDlgFrameMain)
public:
    explicit CDlgFrameMain(CWnd* pParent = nullptr);
    ~CDlgFrameMain() override;

    bool InEffectStudio() const { return m_bEffectStudio; }

protected:
    bool TakeHost() override;
    long BaseWidth() const override;
    bool Render(CFrameRun& run) override;
    void TakeResult() override;
    void RestoreHost() override;
    void EscapeCopies() override;
    void OnTypeChosen(int type) override;

private:
    CZVImage m_base;     // the host's picture at opening, each render's start
    CZVImage m_backup;   // the layer's picture at opening, for Cancel
    CZVImage m_work;     // the render's copy; handed to the layer when it is done
    bool m_bEffectStudio = false;
    bool m_turnsLayer = false;   // a picture layer: framed unturned, then turned by m_angle
    float m_angle = 0;           // radians
};
