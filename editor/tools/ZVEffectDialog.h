#pragma once
// CZVEffectDialog: the base of the effect dialogs. While it is open it previews its effect on
// the host's layer: every run copies the layer's picture as it was at opening, applies a new
// processor to the copy on a worker thread, and the user-interface thread puts the finished
// copy on the layer. A change of option restarts the run; OK keeps the last result, Cancel puts
// the layer back. Runs modally, without a parent.
#include <memory>
#include "KQDialog.h"
#include "PreviewRunner.h"
#include "ProcessBase.h"
#include "ToolHost.h"
#include "ZVImage.h"

// The dialog's place: centred over the view, 5 pixels below its top, inside the work area.
POINT EffectDialogPosition(const RECT& view, SIZE dialog, const RECT& workArea);
// Moves the dialog to its place over the view, inside the view's monitor's work area.
void PlaceDialogOverView(CWnd& dialog, CWnd& view);
// The progress strip's height for the dialog's DPI.
int EffectProgressHeight(int dpi);

class CZVEffectDialog : public CKQDialog {
    DECLARE_DYNAMIC(CZVEffectDialog)
public:
    static constexpr UINT kStartCommand = 20223;
    static constexpr UINT kRunDone = WM_APP + 2;   // wParam the run id, lParam 1 with a result
    static constexpr UINT_PTR kFirstRunTimer = 2;
    static constexpr int kProgressId = CPreviewRunner::kProgressId;

    explicit CZVEffectDialog(UINT templateId);
    ~CZVEffectDialog() override;

    // Set by the creator when the effect changes the picture's size.
    int m_bRefit = 0;
    // Set by OK during a run, or at start by a dialog that closes after its first run.
    int m_bCloseWhenDone = 0;

    // (Re)starts a run with the controls' values.
    afx_msg void StartProcess();

    bool IsRunning() const { return m_runner.IsRunning(); }
    UINT CurrentRunId() const { return m_runner.CurrentRunId(); }
    const CZVImage& SourcePicture() const { return m_source; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // A new processor from the current option values, or null.
    virtual std::unique_ptr<CProcessBase> CreateProcessor();

    afx_msg LRESULT OnProcessDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    LPARAM Process(CProcessBase* processor, const std::atomic<long>& stop);
    void PlaceOverView();
    void GiveBaseCopy();
    void StartFirstRun();

    // The worker's picture: the source copied in, then the effect applied. Handed to the layer
    // with the result, in exchange for the picture the layer showed.
    CZVImage m_work;
    // m_work holds the source as copied at opening; read and cleared by the first worker.
    bool m_workIsSource = false;
    CZVImage m_source;
    // The latest run's processor, read by its end for the angle it gives.
    std::shared_ptr<CProcessBase> m_processor;
    CToolHost m_host;
    // Last member: its worker, which uses the pictures above, ends first.
    CPreviewRunner m_runner;
    float m_openAngle = 0;
    bool m_layerTaken = false;
    bool m_hasResult = false;   // a run has put a picture on the layer
    bool m_firstRunPending = false;   // the first run's timer has not come yet
};
