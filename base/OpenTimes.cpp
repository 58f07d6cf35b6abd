/*
 * Backs the step timer: a process-wide output file opened for appending from the path in
 * LUMIVO_OPEN_TIMES, a clock in milliseconds, and Record, which appends one line per step under a
 * mutex.
 */
#include "OpenTimes.h"
#include <windows.h>
#include <cstdio>
#include <mutex>

namespace open_times {
namespace {

struct Output {
    std::mutex mutex;
    FILE* file = nullptr;
};

Output& TheOutput()
{
    // Built once on first use and never destroyed, so Record still finds it while statics are torn
    // down.
    static Output* output = [] {
        auto* made = new Output;
        wchar_t path[MAX_PATH] = {};
        const DWORD length = ::GetEnvironmentVariableW(L"LUMIVO_OPEN_TIMES", path, MAX_PATH);
        // A result of 0 means the variable is unset; MAX_PATH or more means the buffer was too
        // small, so no file is opened.
        if (length > 0 && length < MAX_PATH)
            made->file = _wfopen(path, L"a");
        return made;
    }();
    return *output;
}

} // namespace

bool Enabled()
{
    static const bool enabled = TheOutput().file != nullptr;
    return enabled;
}

double NowMs()
{
    FILETIME now;
    ::GetSystemTimePreciseAsFileTime(&now);
    // FILETIME counts 100-nanosecond ticks, so dividing by 10000 gives milliseconds.
    return static_cast<double>((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000.0;
}

double ProcessStartMs()
{
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    return static_cast<double>((uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime) / 10000.0;
}

void Record(const char* step, int picture, double startMs)
{
    Output& output = TheOutput();
    if (!output.file)
        return;
    // The end time is read before the lock, so waiting for another thread does not lengthen this
    // step.
    const double end = NowMs();
    std::lock_guard<std::mutex> lock(output.mutex);
    // Flushed at once: the bench ends the program without letting it close.
    std::fprintf(output.file, "%lu %s %d %.3f %.3f\n", ::GetCurrentThreadId(), step, picture, startMs, end);
    std::fflush(output.file);
}

} // namespace open_times
