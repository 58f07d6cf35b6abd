/*
 * Runs the dialog's previews on a single worker thread that StartWorker creates, which loops in
 * Work: woken through m_wake, it takes the one waiting entry under m_lock, runs its job with the
 * entry's stop flag, records the id and result, and posts the end to the dialog. Start replaces
 * any waiting entry and raises the running entry's stop flag. The manual-reset m_idle event is
 * cleared when work is queued and set again by the worker once it finds nothing waiting; Stop,
 * Finish and IsWorking all read it. Accept, on the dialog's thread, compares each posted end with
 * m_currentId.
 */
#include "PreviewRunner.h"
#include <algorithm>
#include "ZVEffectDialog.h"

namespace {
// Run ids of every live dialog, so that an end never passes for another dialog's; raised on the
// user-interface thread only.
UINT g_lastPreviewId = 0;
} // namespace

CPreviewRunner::~CPreviewRunner()
{
    if (!m_worker.IsValid())
        return;
    Stop();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The worker reads m_quit only after finding no waiting entry, so the flag is set under
        // the lock before the wake; the worker then sets m_idle and returns, ending the wait
        // below.
        m_quit = true;
    }
    ::SetEvent(m_wake.Get());
    ::WaitForSingleObject(m_worker.Get(), INFINITE);
}

void CPreviewRunner::Attach(CWnd& dialog, UINT doneMessage, std::function<void()> escape, std::function<long()> progress)
{
    m_dialog = &dialog;
    m_doneMessage = doneMessage;
    m_escape = std::move(escape);
    m_progress = std::move(progress);
    CRect client;
    dialog.GetClientRect(&client);
    CClientDC dc(&dialog);
    const int height = EffectProgressHeight(dc.GetDeviceCaps(LOGPIXELSY));
    // The strip sits 2 pixels in from the client edges, along the bottom: a 400 by 300 client with
    // a height of 12 gives the rectangle (2, 286, 398, 298).
    const CRect strip(client.left + 2, client.bottom - 2 - height, client.right - 2, client.bottom - 2);
    // Shown only while a run is going.
    m_strip.Create(WS_CHILD, strip, &dialog, kProgressId);
    m_strip.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // Started with the dialog, so that the first run finds it waiting.
    StartWorker();
}

bool CPreviewRunner::StartWorker()
{
    if (m_worker.IsValid())
        return true;
    // m_wake resets itself, so one signal releases one wait; m_idle is manual-reset and starts
    // signalled, so Stop or Finish before any run returns at once.
    m_wake.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    m_idle.Reset(::CreateEventW(nullptr, TRUE, TRUE, nullptr));
    if (m_wake.IsValid() && m_idle.IsValid())
        m_worker.Reset(::CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr));
    return m_worker.IsValid();
}

UINT CPreviewRunner::Start(Job job)
{
    // Ids start at 1, so 0 tells the caller that no run was started.
    if (!m_dialog || !StartWorker())
        return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++g_lastPreviewId;
    entry->job = std::move(job);
    // The flag is shared, so the worker's m_runningStop and the job's reference stay valid after
    // the entry is replaced or freed.
    entry->stop = std::make_shared<std::atomic<long>>(0);
    m_currentId = entry->id;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Raised while the worker cannot take the new run, whose first step clears the escape.
        if (m_runningStop && !m_runningStop->exchange(1) && m_escape)
            m_escape();
        // A waiting entry replaced here never runs and never posts an end.
        m_waiting = std::move(entry);
        ::ResetEvent(m_idle.Get());
    }
    ::SetEvent(m_wake.Get());
    ShowStrip(true);
    m_dialog->SetTimer(kProgressTimer, 50, nullptr);
    return m_currentId;
}

DWORD WINAPI CPreviewRunner::WorkerThread(LPVOID param)
{
    static_cast<CPreviewRunner*>(param)->Work();
    return 0;
}

void CPreviewRunner::Work()
{
    for (;;) {
        ::WaitForSingleObject(m_wake.Get(), INFINITE);
        for (;;) {
            std::unique_ptr<Entry> entry;
            {
                std::lock_guard<std::mutex> hold(m_lock);
                if (!m_waiting) {
                    // Cleared so that a later Start or Stop neither raises a finished run's flag
                    // nor calls escape for it.
                    m_runningStop.reset();
                    ::SetEvent(m_idle.Get());
                    if (m_quit)
                        return;
                    break;
                }
                entry = std::move(m_waiting);
                m_runningStop = entry->stop;
            }
            // The job runs outside the lock, so Start and Stop can raise its flag while it works.
            const LPARAM result = entry->job(*entry->stop);
            {
                std::lock_guard<std::mutex> hold(m_lock);
                m_lastId = entry->id;
                m_lastResult = result;
            }
            ::PostMessageW(m_dialog->m_hWnd, m_doneMessage, entry->id, result);
        }
    }
}

bool CPreviewRunner::IsWorking() const
{
    return m_idle.IsValid() && ::WaitForSingleObject(m_idle.Get(), 0) != WAIT_OBJECT_0;
}

bool CPreviewRunner::Accept(WPARAM runId)
{
    // An end that is not the latest one is refused: after runs 3 and 4 are started, the end of 3
    // arrives while m_currentId is 4. An end that arrives after Stop has zeroed m_currentId is
    // refused too.
    if (!m_currentId || m_currentId != static_cast<UINT>(runId))
        return false;
    m_currentId = 0;
    ShowStrip(false);
    return true;
}

void CPreviewRunner::Stop()
{
    if (m_worker.IsValid()) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_waiting.reset();
            // exchange returns the earlier value, so escape is called only the first time the flag
            // is raised.
            if (m_runningStop && !m_runningStop->exchange(1) && m_escape)
                m_escape();
        }
        // The worker only posts to the dialog: the wait needs no messages.
        ::WaitForSingleObject(m_idle.Get(), INFINITE);
    }
    // Ends still queued in the dialog's messages are then refused by Accept.
    m_currentId = 0;
    ShowStrip(false);
}

LPARAM CPreviewRunner::Finish()
{
    if (m_worker.IsValid())
        ::WaitForSingleObject(m_idle.Get(), INFINITE);
    std::lock_guard<std::mutex> hold(m_lock);
    // After Stop, m_currentId is 0 and no run matches, so the result is 0.
    return m_lastId == m_currentId ? m_lastResult : 0;
}

void CPreviewRunner::ShowStrip(bool show)
{
    if (!m_strip.m_hWnd)
        return;
    if (show) {
        m_strip.SendMessage(PBM_SETPOS, 0);
    } else if (m_dialog && m_dialog->m_hWnd) {
        // Guarded because the strip can be hidden after the dialog's window is gone, as in the
        // destructor.
        m_dialog->KillTimer(kProgressTimer);
    }
    m_strip.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

bool CPreviewRunner::OnTimer(UINT_PTR timer)
{
    if (timer != kProgressTimer)
        return false;
    if (m_strip.m_hWnd && m_progress)
        m_strip.SendMessage(PBM_SETPOS, static_cast<WPARAM>(std::max(0L, std::min(100L, m_progress()))));
    return true;
}
