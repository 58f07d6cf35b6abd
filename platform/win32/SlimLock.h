#pragma once
// A reader/writer lock on the system's slim lock, for std::unique_lock and std::shared_lock.
// This toolchain's std::shared_mutex never destroys the lock it makes on first use: every one
// that was ever taken leaves two semaphores and its memory behind. A slim lock holds no kernel
// object and needs no clean-up.
#include <windows.h>

namespace win32 {

class SlimLock {
public:
    SlimLock() = default;
    SlimLock(const SlimLock&) = delete;
    SlimLock& operator=(const SlimLock&) = delete;

    void lock() { ::AcquireSRWLockExclusive(&m_lock); }
    void unlock() { ::ReleaseSRWLockExclusive(&m_lock); }
    void lock_shared() { ::AcquireSRWLockShared(&m_lock); }
    void unlock_shared() { ::ReleaseSRWLockShared(&m_lock); }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
};

} // namespace win32
