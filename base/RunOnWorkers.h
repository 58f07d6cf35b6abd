#pragma once
// Independent jobs spread over a few threads for the length of one call: job(i) for every i in
// [0, count), on up to `threads` threads, the caller's among them. Each job is taken by exactly one
// thread; the call returns once all are done. A thread that cannot be started leaves its share to
// the others.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

template <typename Job>
void RunOnWorkers(size_t count, unsigned threads, const Job& job)
{
    std::atomic<size_t> next{0};
    const auto work = [&]() {
        for (size_t i; (i = next++) < count;)
            job(i);
    };
    std::vector<std::thread> workers;
    const size_t extra = threads > 1 ? std::min<size_t>(threads - 1, count > 0 ? count - 1 : 0) : 0;
    for (size_t t = 0; t < extra; ++t) {
        try {
            workers.emplace_back(work);
        } catch (...) {
            break;
        }
    }
    work();
    for (std::thread& worker : workers)
        worker.join();
}
