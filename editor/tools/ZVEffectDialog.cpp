#include "ZVEffectDialog.h"
#include <algorithm>
#include <utility>
#include "LayerInfo.h"
#include "PicEditView.h"

IMPLEMENT_DYNAMIC(CZVEffectDialog, CKQDialog)

BEGIN_MESSAGE_MAP(CZVEffectDialog, CKQDialog)
    ON_COMMAND(CZVEffectDialog::kStartCommand, StartProcess)
    ON_MESSAGE(CZVEffectDialog::kRunDone, OnProcessDone)
    ON_WM_TIMER()
END_MESSAGE_MAP()

POINT EffectDialogPosition(const RECT& view, SIZE dialog, const RECT& workArea)
{
    LONG x = view.left + (view.right - view.left - dialog.cx) / 2;
    LONG y = view.top + 5;
    // Kept inside the work area; the top left wins when the dialog is larger than it.
    x = std::max(workArea.left, std::min(x, workArea.right - dialog.cx));
    y = std::max(workArea.top, std::min(y, workArea.bottom - dialog.cy));
    return POINT{x, y};
}

int EffectProgressHeight(int dpi)
{
    return ::MulDiv(10, dpi > 0 ? dpi : 96, 96);
}

CZVEffectDialog::CZVEffectDialog(UINT templateId) : CKQDialog(templateId, nullptr) {}

CZVEffectDialog::~CZVEffectDialog() = default;

std::unique_ptr<CProcessBase> CZVEffectDialog::CreateProcessor()
{
    return nullptr;
}

BOOL CZVEffectDialog::OnInitDialog()
{
    CKQDialog::OnInitDialog();
    if (FindToolHost(m_host) && m_host.HasView()) {
        PlaceOverView();
        if (m_host.WorksOnLayerZero()) {
            CLayerInfo* zero = m_host.view->doc.layers.GetLayer(0);
            if (!zero || zero->locked) {
                SendMessage(WM_CLOSE);
                return FALSE;
            }
        }
        if (m_host.AppliesSelection())
            m_host.view->ApplySelection();
        m_host.TakeLayerZero();
        if (m_host.kind == ToolHostKind::EffectStudio && m_host.hooks.emptyBrushPictures)
            m_host.hooks.emptyBrushPictures(m_host.frame);
        if (CLayerInfo* layer = m_host.TargetLayer()) {
            m_source.Copy(layer->displayed);
            // The first run's working picture is made now, while the dialog opens, rather than
            // by the first run: a new picture of this size is zeroed and faulted in page by
            // page, which held up the first preview by a few tenths of a second.
            m_workIsSource = m_work.Copy(m_source);
            m_openAngle = layer->angle;
            m_layerTaken = true;
        }
    }
    m_runner.Attach(*this, kRunDone, [this] { m_work.SetEscape(1); }, [this] { return m_work.GetProgress(); });
    // The first run starts once the dialog has painted (a timer comes after the paint), so
    // that the dialog shows at once and its opening does not share the cores with the effect.
    SetTimer(kFirstRunTimer, USER_TIMER_MINIMUM, nullptr);
    m_firstRunPending = true;
    EnableVisualManagerStyle(TRUE, TRUE);
    return TRUE;
}

void PlaceDialogOverView(CWnd& dialog, CWnd& view)
{
    CRect viewRect, own;
    view.GetWindowRect(&viewRect);
    dialog.GetWindowRect(&own);
    MONITORINFO monitor = {sizeof(monitor)};
    RECT work = viewRect;
    if (::GetMonitorInfoW(::MonitorFromWindow(view.m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    const POINT at = EffectDialogPosition(viewRect, SIZE{own.Width(), own.Height()}, work);
    dialog.SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CZVEffectDialog::PlaceOverView()
{
    PlaceDialogOverView(*this, *m_host.view);
}

void CZVEffectDialog::StartProcess()
{
    UpdateData(TRUE);
    m_processor = CreateProcessor();
    std::shared_ptr<CProcessBase> processor = m_processor;
    m_runner.Start([this, processor](const std::atomic<long>& stop) { return Process(processor.get(), stop); });
}

// On the worker: reads the source picture and writes the working picture; the windows and the
// layers stay with the user-interface thread.
LPARAM CZVEffectDialog::Process(CProcessBase* processor, const std::atomic<long>& stop)
{
    // Only the first run finds the working picture as the source; any later one copies it.
    const bool ready = std::exchange(m_workIsSource, false);
    if (ready)
        m_work.SetEscape(0);
    if (!processor || !m_source.IsValid() || !(ready || m_work.Copy(m_source)))
        return 0;
    // The copy clears the escape flag; a run stopped before it must still stop.
    if (stop.load())
        m_work.SetEscape(1);
    processor->Process(&m_work);
    return m_work.GetEscape() ? 0 : 1;
}

LRESULT CZVEffectDialog::OnProcessDone(WPARAM wParam, LPARAM lParam)
{
    if (!m_runner.Accept(wParam))
        return 0;   // a run that was replaced or abandoned
    const bool giveAngle = m_processor && m_processor->m_bGiveAngle;
    const float angle = m_processor ? m_processor->m_fLayerAngle : 0.0f;
    if (lParam && m_work.IsValid() && m_layerTaken && m_host.HasView()) {
        if (CLayerInfo* layer = m_host.TargetLayer()) {
            {
                CDocumentLockScope hold(m_host.view->doc.lock);
                // The result goes onto the layer whole, and the picture it replaces becomes the
                // next run's working picture: no run copies more than the source into it.
                CZVImage replaced;
                replaced.Transfer(layer->displayed);
                layer->displayed.Transfer(m_work);
                m_work.Transfer(replaced);
                if (giveAngle)
                    layer->angle = angle;
                layer->ClearZoomedCopy();
            }
            if (m_bRefit)
                m_host.RefitCanvas();
            m_host.view->RequestRedraw();
            m_hasResult = true;
        }
    }
    if (m_bCloseWhenDone) {
        GiveBaseCopy();
        EndDialog(IDOK);
    }
    return 0;
}

// Only a picture that a run put on the layer replaces the studio's base copy.
void CZVEffectDialog::GiveBaseCopy()
{
    if (!m_hasResult || m_host.kind != ToolHostKind::EffectStudio || !m_host.hooks.takeBaseCopy)
        return;
    if (const CLayerInfo* layer = m_host.TargetLayer())
        m_host.hooks.takeBaseCopy(m_host.frame, layer->displayed);
}

void CZVEffectDialog::StartFirstRun()
{
    KillTimer(kFirstRunTimer);
    m_firstRunPending = false;
    SendMessage(WM_COMMAND, kStartCommand);
}

void CZVEffectDialog::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFirstRunTimer) {
        StartFirstRun();
        return;
    }
    if (!m_runner.OnTimer(nIDEvent))
        CKQDialog::OnTimer(nIDEvent);
}

void CZVEffectDialog::OnOK()
{
    // OK typed ahead of the first run (Enter as the dialog opens, or on a loaded machine) still
    // gives the effect the dialog shows: the run starts now and the dialog closes when it lands.
    if (m_firstRunPending)
        StartFirstRun();
    if (m_runner.IsRunning()) {
        m_bCloseWhenDone = 1;
        return;
    }
    GiveBaseCopy();
    EndDialog(IDOK);
}

void CZVEffectDialog::OnCancel()
{
    m_runner.Stop();
    if (m_layerTaken && m_host.HasView()) {
        if (CLayerInfo* layer = m_host.TargetLayer()) {
            {
                CDocumentLockScope hold(m_host.view->doc.lock);
                if (m_source.IsValid())
                    layer->displayed.Copy(m_source);
                layer->angle = m_openAngle;
                layer->ClearZoomedCopy();
            }
            if (m_bRefit)
                m_host.RefitCanvas();
            m_host.view->RequestRedraw();
        }
    }
    EndDialog(IDCANCEL);
}
