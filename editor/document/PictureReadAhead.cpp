/*
 * Reads a list of picture files on background threads and hands them out in list order through
 * Take, never claiming more than m_ahead files beyond the last one taken. The constructor starts
 * the workers. Each Work loop claims the next index under m_mutex, reads that file unlocked, then
 * stores the result in its slot and marks it Done. Take waits on m_changed for the next slot in
 * order, and each take frees a place that lets a waiting worker claim another file. The destructor
 * stops and joins the workers, and each one finishes its current read first.
 */
#include "PictureReadAhead.h"
#include <windows.h>
#include <algorithm>
#include <new>
#include "LayerDocument.h"
#include "OpenTimes.h"

unsigned CPictureReadAhead::ThreadsFor(unsigned cores)
{
    // One core is left to the caller: 8 cores give 7 threads, and 0 or 1 cores give 1, before the
    // kMaxThreads cap.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxThreads);
}

size_t CPictureReadAhead::DepthFor(unsigned threads, uint64_t freeBytes)
{
    // At most two pictures per thread, and fewer when memory is short: with 3 threads the depth is
    // free bytes over kBytesPerPicture, kept between 1 and 6, so a failed memory query (0 bytes)
    // still reads one ahead.
    const uint64_t wanted = 2 * uint64_t(std::max(threads, 1u));
    return static_cast<size_t>(std::clamp<uint64_t>(freeBytes / kBytesPerPicture, 1, wanted));
}

unsigned CPictureReadAhead::DefaultThreads()
{
    SYSTEM_INFO system = {};
    ::GetSystemInfo(&system);
    return ThreadsFor(system.dwNumberOfProcessors);
}

size_t CPictureReadAhead::DefaultDepth(unsigned threads)
{
    MEMORYSTATUSEX memory = {sizeof memory};
    if (!::GlobalMemoryStatusEx(&memory))
        return DepthFor(threads, 0);
    // A 32-bit program runs out of address space before the machine runs out of memory.
    return DepthFor(threads, std::min(memory.ullAvailPhys, memory.ullAvailVirtual));
}

CPictureReadAhead::CPictureReadAhead(std::vector<std::wstring> paths, bool keepSource, size_t ahead, unsigned threads,
                                     bool pictureOnly)
    : m_paths(std::move(paths)), m_keepSource(keepSource), m_pictureOnly(pictureOnly),
      m_ahead(ahead ? ahead : DefaultDepth(threads ? threads : DefaultThreads())), m_slots(m_paths.size())
{
    if (!threads)
        threads = DefaultThreads();
    // No more threads than places ahead or files, so an empty list starts none and Take returns
    // nullptr at once.
    const size_t count = std::min<size_t>(threads, std::min(m_ahead, m_paths.size()));
    for (size_t i = 0; i < count; ++i)
        m_threads.emplace_back(&CPictureReadAhead::Work, this);
}

CPictureReadAhead::~CPictureReadAhead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::unique_ptr<ReadPicture> CPictureReadAhead::Take()
{
    if (takeWatch)
        takeWatch();
    std::unique_lock<std::mutex> lock(m_mutex);
    // A slot whose read failed also yields nullptr, and taking it still moves on to the next file.
    if (m_taken >= m_slots.size())
        return nullptr;
    Slot& slot = m_slots[m_taken];
    // A later file that reads quickly still waits until every earlier slot is Done and taken.
    m_changed.wait(lock, [&] { return slot.state == State::Done; });
    std::unique_ptr<ReadPicture> picture = std::move(slot.picture);
    ++m_taken;
    lock.unlock();
    // A place ahead is free again.
    m_changed.notify_all();
    return picture;
}

size_t CPictureReadAhead::Pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts files claimed but not yet taken, whether still reading or done.
    return m_next - m_taken;
}

void CPictureReadAhead::Work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // With depth 4 and 2 files taken, workers may claim indices up to 5.
        m_changed.wait(lock, [&] { return m_stop || m_next >= m_slots.size() || m_next < m_taken + m_ahead; });
        if (m_stop || m_next >= m_slots.size())
            return;
        const size_t index = m_next++;
        m_slots[index].state = State::Reading;
        // m_next was advanced under the lock, so this index belongs to this worker alone while the
        // read runs unlocked.
        lock.unlock();
        std::unique_ptr<ReadPicture> picture;
        try {
            open_times::Scope timed("read", static_cast<int>(index));
            picture = std::make_unique<ReadPicture>();
            picture->startLater = m_pictureOnly;
            const bool read = m_pictureOnly
                                  ? CLayerDocument::ReadBackgroundLayer(m_paths[index].c_str(), false, picture->layer)
                                  : CLayerDocument::ReadLayerWithUndoStart(m_paths[index].c_str(), m_keepSource,
                                                                           picture->layer, picture->undoStart);
            if (!read)
                picture.reset();
        } catch (const std::bad_alloc&) {
            // Reported as a file that did not read; the memory is free again for the next.
            picture.reset();
        }
        lock.lock();
        m_slots[index].picture = std::move(picture);
        // Done is set even when the read failed, so Take never waits forever on that slot.
        m_slots[index].state = State::Done;
        m_changed.notify_all();
    }
}
