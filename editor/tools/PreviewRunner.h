#pragma once
// CPreviewRunner: runs the previews of a live dialog on one worker that lasts as long as the
// dialog. A run started while another is going raises the other's stop flag and waits behind
// it; runs started meanwhile replace one another, so a burst of changes makes one more run. The
// worker never waits for the dialog's thread: it posts each run's end to the dialog, which keeps
// only the end of its latest run. A progress strip along the dialog's bottom follows the runs.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include "KQDialog.h"
#include "Win32Owners.h"

class CPreviewRunner {
public:
    // What a run does, on the worker; it looks at the stop flag between its steps. Its result
    // is the posted end's lParam.
    using Job = std::function<LPARAM(const std::atomic<long>& stop)>;

    static constexpr UINT_PTR kProgressTimer = 1;
    static constexpr int kProgressId = 1990;   // not 1, which is the OK button's

    CPreviewRunner() = default;
    CPreviewRunner(const CPreviewRunner&) = delete;
    CPreviewRunner& operator=(const CPreviewRunner&) = delete;
    ~CPreviewRunner();

    // Done once the dialog's window exists: the ends come as doneMessage (wParam the run id,
    // lParam the job's result); escape, called when a going run is stopped, makes the pictures
    // it works on return early; progress (0 to 100) is read for the strip.
    void Attach(CWnd& dialog, UINT doneMessage, std::function<void()> escape, std::function<long()> progress);
    // Starts a run and returns its id, 0 when no worker could be started.
    UINT Start(Job job);
    // True for the end of the latest run, which then is over; false for an end that was replaced.
    bool Accept(WPARAM runId);
    // Stops the run going on, drops one waiting, and waits for the worker to be free.
    void Stop();
    // Waits for the latest run to end, without stopping it, and gives its result.
    LPARAM Finish();
    // The latest run has not been accepted yet.
    bool IsRunning() const { return m_currentId != 0; }
    // The worker has a run in hand or waiting.
    bool IsWorking() const;
    UINT CurrentRunId() const { return m_currentId; }
    // For the dialog's OnTimer: true when the timer was the strip's.
    bool OnTimer(UINT_PTR timer);

private:
    struct Entry {
        UINT id = 0;
        Job job;
        std::shared_ptr<std::atomic<long>> stop;
    };
    static DWORD WINAPI WorkerThread(LPVOID param);
    void Work();
    bool StartWorker();
    void ShowStrip(bool show);

    CWnd* m_dialog = nullptr;
    UINT m_doneMessage = 0;
    std::function<void()> m_escape;
    std::function<long()> m_progress;
    CBCGPProgressCtrl m_strip;
    UINT m_currentId = 0;   // the dialog's thread only

    mutable std::mutex m_lock;
    std::unique_ptr<Entry> m_waiting;
    std::shared_ptr<std::atomic<long>> m_runningStop;
    UINT m_lastId = 0;
    LPARAM m_lastResult = 0;
    bool m_quit = false;
    win32::KernelHandle m_worker, m_wake, m_idle;
};
