#pragma once
// How much more memory the process held during a stretch of work than when it began: a thread
// samples the working set every millisecond, and the process's peak working set, read at the
// end, catches a peak between two samples whenever it is the highest the process has had.
// Header only, for the tests and the drivers of bench/fuzz.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

class MemoryWatch {
public:
    MemoryWatch() : m_thread([this] { Sample(); }) { Begin(); }
    ~MemoryWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;

    // Starts a new stretch.
    void Begin()
    {
        const PROCESS_MEMORY_COUNTERS now = Counters();
        m_start = now.WorkingSetSize;
        m_startPeak = now.PeakWorkingSetSize;
        m_most = now.WorkingSetSize;
    }
    // The most held above the start since Begin.
    uint64_t Growth() const
    {
        const PROCESS_MEMORY_COUNTERS now = Counters();
        uint64_t most = std::max<uint64_t>(m_most.load(), now.WorkingSetSize);
        if (now.PeakWorkingSetSize > m_startPeak)
            most = std::max<uint64_t>(most, now.PeakWorkingSetSize);
        return most > m_start ? most - m_start : 0;
    }

private:
    static PROCESS_MEMORY_COUNTERS Counters()
    {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof counters;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
        return counters;
    }
    void Sample()
    {
        while (!m_stop) {
            const uint64_t now = Counters().WorkingSetSize;
            uint64_t seen = m_most.load();
            while (now > seen && !m_most.compare_exchange_weak(seen, now)) {
            }
            ::Sleep(1);
        }
    }

    uint64_t m_start = 0;
    uint64_t m_startPeak = 0;
    std::atomic<uint64_t> m_most{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
