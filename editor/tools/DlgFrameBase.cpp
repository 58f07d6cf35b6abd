#include "DlgFrameBase.h"
#include <algorithm>
#include "DlgControls.h"
#include "FrameDialogIds.h"
#include "PicEditView.h"
#include "ZVEffectDialog.h"
#include "ZVUILibApp.h"

IMPLEMENT_DYNAMIC(CDlgFrameBase, CKQDialog)

BEGIN_MESSAGE_MAP(CDlgFrameBase, CKQDialog)
    ON_BN_CLICKED(IDC_FRAME_TYPE_ZOOM, OnTypeZoom)
    ON_BN_CLICKED(IDC_FRAME_TYPE_CORNERS, OnTypeCorners)
    ON_BN_CLICKED(IDC_FRAME_TYPE_SURROUND, OnTypeSurround)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_FRAME_ZOOM_SLIDER, OnZoomReleased)
    ON_EN_CHANGE(IDC_FRAME_ZOOM, OnZoomEdited)
    ON_WM_TIMER()
    ON_MESSAGE(CDlgFrameBase::kRenderDone, OnRenderDone)
END_MESSAGE_MAP()

namespace {

const int kTypeIds[3] = {IDC_FRAME_TYPE_ZOOM, IDC_FRAME_TYPE_CORNERS, IDC_FRAME_TYPE_SURROUND};
const int kZoomRowIds[4] = {IDC_FRAME_ZOOM_LABEL, IDC_FRAME_ZOOM_SLIDER, IDC_FRAME_ZOOM, IDC_FRAME_PERCENT};
const int kMinZoom = 1, kMaxZoom = 800;

} // namespace

CDlgFrameBase::CDlgFrameBase(CWnd* pParent) : CKQDialog(IDD_FRAME, pParent) {}

CDlgFrameBase::~CDlgFrameBase()
{
    // The worker writes into this object's pictures.
    StopRender();
}

void CDlgFrameBase::DoDataExchange(CDataExchange* pDX)
{
    CKQDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FRAME_ZOOM_SLIDER, m_slider);
    DDX_Text(pDX, IDC_FRAME_ZOOM, m_nZoom);
}

BOOL CDlgFrameBase::OnInitDialog()
{
    // The edit's first text is no change of the user's.
    m_settingZoom = true;
    CKQDialog::OnInitDialog();
    EnableVisualManagerStyle(TRUE, TRUE);
    m_hostTaken = FindToolHost(m_host) && m_host.HasCanvas() && TakeHost();
    if (m_hostTaken)
        PlaceOverView();
    SendDlgItemMessage(IDC_FRAME_ZOOM, EM_SETLIMITTEXT, 3, 0);
    m_slider.SetRange(kMinZoom, kMaxZoom);
    m_slider.SetPos(m_nZoom);
    m_settingZoom = false;
    for (int id : kTypeIds)
        GetDlgItem(id)->EnableWindow(FALSE);
    EnableZoomRow(false);

    m_runner.Attach(
        *this, kRenderDone,
        [this] {
            m_frame.SetEscape(1);
            // A copy made after this clears its flag again: Render checks the stop flag after each copy.
            EscapeCopies();
        },
        [this] { return m_renderProgress.load(); });

    UpdateTexts();
    SetFrameTypes(m_nFrameMask);
    StartRender();
    return TRUE;
}

void CDlgFrameBase::UpdateTexts()
{
    SetWindowText(TranslateString(L"Frame"));
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {{IDC_FRAME_TYPE_ZOOM, L"Zoom"},   {IDC_FRAME_TYPE_CORNERS, L"Four corners"},
                 {IDC_FRAME_TYPE_SURROUND, L"Surround"}, {IDC_FRAME_ZOOM_LABEL, L"Zoom"},
                 {IDC_FRAME_PERCENT, L"%"},          {IDOK, L"Ok"},
                 {IDCANCEL, L"Cancel"}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, TranslateString(t.text));
    KQSetCtrlWidth(this);
    KQMoveWindows(this, 8, true, IDC_FRAME_TYPE_ZOOM, IDC_FRAME_TYPE_CORNERS, IDC_FRAME_TYPE_SURROUND, 0);
    KQMoveWindows(this, 4, true, IDC_FRAME_ZOOM_LABEL, IDC_FRAME_ZOOM_SLIDER, IDC_FRAME_ZOOM, IDC_FRAME_PERCENT, 0);
}

void CDlgFrameBase::PlaceOverView()
{
    PlaceDialogOverView(*this, *m_host.canvas);
}

void CDlgFrameBase::SetFrameTypes(int mask)
{
    const FrameTypeControls controls = FrameTypeControlsForMask(mask);
    ShowZoom(100);
    for (int type = 0; type < 3; ++type) {
        GetDlgItem(kTypeIds[type])->EnableWindow(controls.radio[type] ? TRUE : FALSE);
        CheckDlgButton(kTypeIds[type], type == controls.checked ? BST_CHECKED : BST_UNCHECKED);
    }
    EnableZoomRow(controls.zoomRow);
}

void CDlgFrameBase::EnableZoomRow(bool enable)
{
    for (int id : kZoomRowIds)
        GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgFrameBase::ShowZoom(int zoom)
{
    m_nZoom = std::max(kMinZoom, std::min(kMaxZoom, zoom));
    m_settingZoom = true;
    m_slider.SetPos(m_nZoom);
    SetDlgItemInt(IDC_FRAME_ZOOM, m_nZoom, FALSE);
    m_settingZoom = false;
}

void CDlgFrameBase::OnTypeChosen(int) {}

void CDlgFrameBase::EscapeCopies() {}

void CDlgFrameBase::ChooseType(int type)
{
    m_nFrameType = type;
    OnTypeChosen(type);
    StartRender();
}

void CDlgFrameBase::OnTypeZoom()
{
    ChooseType(FRAME_ZOOM);
}

void CDlgFrameBase::OnTypeCorners()
{
    ChooseType(FRAME_CORNERS);
}

void CDlgFrameBase::OnTypeSurround()
{
    ChooseType(FRAME_SURROUND);
}

void CDlgFrameBase::OnZoomReleased(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A zoom the user chose is never lowered by the first render.
    m_firstRun = false;
    ShowZoom(m_slider.GetPos());
    StartRender();
}

void CDlgFrameBase::OnZoomEdited()
{
    if (m_settingZoom || !m_slider.m_hWnd)
        return;
    BOOL ok = FALSE;
    const UINT typed = GetDlgItemInt(IDC_FRAME_ZOOM, &ok, FALSE);
    // An edit emptied on the way to another number renders nothing yet.
    if (!ok || typed < UINT(kMinZoom))
        return;
    m_firstRun = false;
    m_nZoom = std::min(kMaxZoom, int(typed));
    m_slider.SetPos(m_nZoom);
    StartRender();
}

void CDlgFrameBase::StartRender()
{
    if (!m_hostTaken)
        return;
    // A render going on is cut short and the next one starts when the worker is free: the
    // dialog never waits for it, and the changes that come meanwhile make one render.
    auto zoomOut = std::make_shared<std::atomic<int>>(m_nZoom);
    m_renderedZoom = zoomOut;
    m_renderIsFirst = m_firstRun;
    m_renderProgress.store(0);
    const int zoom = m_nZoom, type = m_nFrameType;
    const bool first = m_firstRun;
    m_runner.Start([this, zoomOut, zoom, type, first](const std::atomic<long>& stop) -> LPARAM {
        CFrameRun run(stop);
        run.zoom = zoom;
        run.type = type;
        run.firstRun = first;
        const FrameRenderOutcome outcome = RenderOn(run);
        zoomOut->store(run.zoom);
        return outcome;
    });
}

// On the worker: reads the frame picture once and frames a copy through the twin.
FrameRenderOutcome CDlgFrameBase::RenderOn(CFrameRun& run)
{
    m_frame.SetEscape(0);
    FrameRenderOutcome outcome = FRAME_RENDER_FAILED;
    if (!m_frame.IsValid() && !m_frame.LoadFile(m_strFramePath)) {
        outcome = FRAME_RENDER_UNREADABLE;
    } else {
        SetRenderProgress(10);
        if (run.firstRun)
            run.zoom = FirstRunZoom(run.zoom, BaseWidth(), long(m_frame.GetWidth()));
        const bool made = !run.stop.load() && Render(run) && !run.stop.load();
        outcome = made ? FRAME_RENDER_DONE : FRAME_RENDER_FAILED;
    }
    SetRenderProgress(100);
    return outcome;
}

void CDlgFrameBase::StopRender()
{
    m_runner.Stop();
}

LRESULT CDlgFrameBase::OnRenderDone(WPARAM wParam, LPARAM lParam)
{
    // The end of a render that was stopped and replaced: its id is no longer the current one.
    if (m_runner.Accept(wParam))
        EndRun(static_cast<FrameRenderOutcome>(lParam));
    return 0;
}

void CDlgFrameBase::EndRun(FrameRenderOutcome outcome)
{
    switch (outcome) {
    case FRAME_RENDER_DONE:
        if (m_renderIsFirst) {
            m_firstRun = false;
            const int zoom = m_renderedZoom ? m_renderedZoom->load() : m_nZoom;
            if (zoom != m_nZoom)
                ShowZoom(zoom);
        }
        TakeResult();
        break;
    case FRAME_RENDER_UNREADABLE:
        // Said once: every later render of the same file would say it again.
        if (!m_failureShown) {
            m_failureShown = true;
            CString text = TranslateString(L"The frame picture could not be read:");
            text += L"\n" + m_strFramePath;
            MessageBox(text, TranslateString(L"Frame"), MB_OK | MB_ICONWARNING);
        }
        break;
    default:
        break;
    }
}

void CDlgFrameBase::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_runner.OnTimer(nIDEvent))
        CKQDialog::OnTimer(nIDEvent);
}

void CDlgFrameBase::OnOK()
{
    // The render of the user's last choice: wait for it and keep it.
    if (m_runner.IsRunning()) {
        const LPARAM outcome = m_runner.Finish();
        m_runner.Accept(m_runner.CurrentRunId());
        EndRun(static_cast<FrameRenderOutcome>(outcome));
    }
    EndDialog(IDOK);
}

void CDlgFrameBase::OnCancel()
{
    StopRender();
    if (m_hostTaken)
        RestoreHost();
    EndDialog(IDCANCEL);
}
