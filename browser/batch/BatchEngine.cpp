#include "BatchEngine.h"
#include <algorithm>
#include <condition_variable>
#include <cwchar>
#include <cwctype>
#include "BaseUtil.h"
#include "BrowserUtil.h"
#include "LocalFileIO.h"
#include "PathFunc.h"
#include "ZVUILibApp.h"

namespace {

// The folder walk's view of a run: where the pictures go, what counts as one, and the flag
// that ends the walk.
struct PictureWalk {
    const std::wstring* filter;
    const std::wstring* leftOut;
    const std::atomic<bool>* stop;
    std::vector<BatchListItem>* pictures;
    CFolderWalkGuard* guard; // the run's: each file is taken once, however many paths lead to it
};

// The folder part of a path with its backslash; empty without one.
std::wstring FolderOfPath(const wchar_t* path)
{
    const wchar_t* slash = wcsrchr(path, L'\\');
    return slash ? std::wstring(path, size_t(slash - path) + 1) : std::wstring();
}

bool IsLeftOut(const std::wstring& leftOut, const wchar_t* path)
{
    return !leftOut.empty() && IsPathInFolder(leftOut.c_str(), path);
}

// The deepest folder that holds every item (by the paths' text, any case): the folder a list
// showing them all shows. Empty when they share none.
std::wstring CommonFolder(const std::vector<BatchListItem>& items)
{
    std::wstring common;
    bool first = true;
    for (const BatchListItem& item : items) {
        std::wstring folder = FolderOfPath(item.path.c_str());
        if (first) {
            common = folder;
            first = false;
            continue;
        }
        size_t same = 0;
        for (size_t i = 0; i < common.size() && i < folder.size() && towlower(common[i]) == towlower(folder[i]); ++i)
            if (common[i] == L'\\')
                same = i + 1;
        common.resize(same);
    }
    return common;
}

// Takes the pictures of a folder walk, leaving out what lies in the folder the run leaves out.
bool TakesPicture(const PictureWalk& walk, const wchar_t* path)
{
    return MatchWildcardList(walk.filter->c_str(), GetFileNamePart(path)) && !IsLeftOut(*walk.leftOut, path);
}

XSCAN_RES CollectPicture(CFileIO*, const wchar_t* path, unsigned long, void* context)
{
    PictureWalk& walk = *static_cast<PictureWalk*>(context);
    if (walk.stop->load())
        return XSCAN_STOP;
    if (!TakesPicture(walk, path) || !walk.guard->TakeFile(path))
        return XSCAN_SKIP;
    walk.pictures->push_back(BatchListItem{-1, path});
    return XSCAN_CONTINUE;
}

// A KQBatch ended while it saved leaves the file it was writing beside the picture
// ("NAME.xxxxxxxx.zvtmp"); the picture itself is replaced only once that file is whole.
void DeleteUnfinishedSaves(const wchar_t* picture)
{
    const std::wstring pattern = std::wstring(picture) + L".????????.zvtmp";
    const std::wstring folder = FolderOfPath(picture);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::wstring KQBatchBesideLibrary()
{
    wchar_t folder[MAX_PATH] = {};
    GetModuleDir(folder);
    return std::wstring(folder) + L"KQBatch.exe";
}

// A start refused by the system is tried once more after this pause (Wine refuses one now and
// then when it is busy).
const DWORD kStartRetryPauseMs = 200;

} // namespace

// The pictures of a run in order, run ahead by worker threads, each taking the next that nobody
// has taken, and handed to the run's thread in order as they end. Without workers the run's
// thread runs each picture itself when it asks for it. After a stop no picture is taken any
// more; those taken run to their end (the stop event ends a KQBatch run after its grace time).
class CBatchEngine::RunQueue {
public:
    RunQueue(CBatchEngine& engine, std::vector<const BatchListItem*> pictures, unsigned workers)
        : m_engine(engine), m_pictures(std::move(pictures)), m_slots(m_pictures.size())
    {
        for (unsigned i = 0; i < workers; ++i) {
            try {
                m_workers.emplace_back(&RunQueue::Work, this);
            } catch (...) {
                break; // fewer at once; with none the run's thread runs every picture
            }
        }
    }
    ~RunQueue()
    {
        for (std::thread& worker : m_workers)
            worker.join();
    }
    RunQueue(const RunQueue&) = delete;
    RunQueue& operator=(const RunQueue&) = delete;

    // Picture index's result; false when the run stopped before the picture was taken.
    bool Result(size_t index, BatchItemResult& result)
    {
        if (m_workers.empty()) {
            if (m_engine.m_stopBatch)
                return false;
            const BatchListItem& picture = *m_pictures[index];
            result = m_engine.RunBatchTask(picture.item, picture.path.c_str());
            return true;
        }
        std::unique_lock<std::mutex> lock(m_lock);
        Slot& slot = m_slots[index];
        // A stop comes from another thread without a signal here: it is looked at now and then.
        while (!slot.ended && (slot.taken || !m_engine.m_stopBatch))
            m_changed.wait_for(lock, std::chrono::milliseconds(20));
        if (!slot.ended)
            return false;
        result = std::move(slot.result);
        return true;
    }
    // The picture was taken by a worker (or, without workers, the run has not stopped).
    bool Taken(size_t index)
    {
        if (m_workers.empty())
            return !m_engine.m_stopBatch;
        std::lock_guard<std::mutex> lock(m_lock);
        return m_slots[index].taken;
    }

private:
    struct Slot {
        bool taken = false;
        bool ended = false;
        BatchItemResult result;
    };

    void Work()
    {
        for (;;) {
            size_t index;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_engine.m_stopBatch || m_next >= m_slots.size())
                    return;
                index = m_next++;
                m_slots[index].taken = true;
            }
            const BatchListItem& picture = *m_pictures[index];
            BatchItemResult result = m_engine.RunBatchTask(picture.item, picture.path.c_str());
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_slots[index].result = std::move(result);
                m_slots[index].ended = true;
            }
            m_changed.notify_all();
        }
    }

    CBatchEngine& m_engine;
    std::vector<const BatchListItem*> m_pictures;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Slot> m_slots;
    size_t m_next = 0;
    std::vector<std::thread> m_workers;
};

CBatchEngine::CBatchEngine(BatchHost& host, ProgramStarter* starter)
    : m_kqbatchPath(KQBatchBesideLibrary()),
      m_host(host),
      m_starter(starter),
      m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

CBatchEngine::~CBatchEngine()
{
    StopBatchTask();
}

bool CBatchEngine::StartBatchCommand(const wchar_t* command, const wchar_t* arguments)
{
    StopBatchTask();
    m_batchTask = nullptr;
    m_batchCommand = command ? command : L"";
    m_batchArguments = arguments ? arguments : L"";
    return StartRun(std::wstring());
}

bool CBatchEngine::StartBatchTask(BatchTask task, const std::wstring& leftOut, PlanTask plan)
{
    StopBatchTask();
    m_batchTask = std::move(task);
    m_planTask = std::move(plan);
    return StartRun(leftOut);
}

// The selection is read here, on the user-interface thread; the worker gets a copy.
bool CBatchEngine::StartRun(const std::wstring& leftOut)
{
    std::vector<BatchListItem> selection = m_host.GetSelectedItems();
    if (selection.empty()) {
        const BatchListItem hovered = m_host.GetHoverItem();
        if (!hovered.path.empty())
            selection.push_back(hovered);
    }
    std::wstring tempFile;
    tempFile.swap(m_tempFile);
    if (selection.empty()) {
        EndRun(tempFile);
        return false;
    }
    // Cleared here rather than by the worker, so that a stop asked for right after the start
    // is not lost.
    m_stopBatch = false;
    m_changedFiles = false;
    ResetEvent(m_stopEvent.Get());
    m_batchThread.reset(new std::thread(&CBatchEngine::BatchTaskThread, this, std::move(selection), m_host.GetShownFolder(),
                                        m_host.GetPictureFilter(),
                                        leftOut, std::move(tempFile)));
    return true;
}

void CBatchEngine::StopBatchTask()
{
    if (!m_batchThread)
        return;
    m_stopBatch = true;
    SetEvent(m_stopEvent.Get());
    if (m_batchThread->joinable())
        m_batchThread->join();
    m_batchThread.reset();
}

bool CBatchEngine::IsOperateDisabled(bool notify)
{
    const bool running = m_batchThread && !m_stopBatch;
    if (running && notify)
        m_host.ShowBatchRunningNote();
    return running;
}

// Every picture is found before the first is touched: the count is exact, and files the run
// writes are never offered to it. The walks of the selected folders are one run: a link inside
// never leads to the folder shown or above it, nor into another selected folder, and a picture
// reached by two paths is taken once.
std::vector<CBatchEngine::PlannedItem> CBatchEngine::PlanRun(const std::vector<BatchListItem>& selection, const std::wstring& shown,
                                                             const std::wstring& filter, const std::wstring& leftOut)
{
    std::vector<PlannedItem> plan;
    CLocalFileIO& io = GetLocalFileIO();
    CFolderWalkGuard guard(io);
    const std::wstring holder = shown.empty() ? CommonFolder(selection) : shown;
    if (!holder.empty())
        guard.KeepOut(holder.c_str());
    for (const BatchListItem& selected : selection)
        if (io.IsDir(selected.path.c_str()))
            guard.Choose(selected.path.c_str());
    for (const BatchListItem& selected : selection) {
        if (m_stopBatch)
            break;
        PlannedItem planned;
        planned.listItem = selected;
        PictureWalk walk = {&filter, &leftOut, &m_stopBatch, &planned.pictures, &guard};
        if (io.IsDir(selected.path.c_str()))
            io.XScanGuarded(selected.path.c_str(), CollectPicture, &walk, true, nullptr, false, guard);
        else if (!IsLeftOut(leftOut, selected.path.c_str()) && guard.TakeFile(selected.path.c_str()))
            planned.pictures.push_back(selected);
        plan.push_back(std::move(planned));
    }
    return plan;
}

void CBatchEngine::BatchTaskThread(std::vector<BatchListItem> selection, std::wstring shown, std::wstring filter, std::wstring leftOut,
                                   std::wstring tempFile)
{
    m_lastPercent = -1;
    m_doneFiles = 0;
    const std::vector<PlannedItem> plan = PlanRun(selection, shown, filter, leftOut);
    int total = 0;
    for (const PlannedItem& planned : plan)
        total += int(planned.pictures.size());
    m_totalFiles = total;

    BatchSummary summary;
    summary.total = total;
    {
        // In-process tasks run one picture at a time on this thread: they keep state per item.
        std::vector<const BatchListItem*> pictures;
        for (const PlannedItem& planned : plan)
            for (const BatchListItem& picture : planned.pictures)
                pictures.push_back(&picture);
        if (m_planTask && m_batchTask) {
            std::vector<BatchListItem> all;
            for (const BatchListItem* picture : pictures)
                all.push_back(*picture);
            m_planTask(all);
        }
        RunQueue queue(*this, std::move(pictures), m_batchTask ? 0 : ConcurrentRuns(total));
        size_t index = 0;
        for (const PlannedItem& planned : plan) {
            // After a stop an item still counts the pictures of it that were already running.
            if (m_stopBatch && (planned.pictures.empty() || !queue.Taken(index)))
                break;
            m_refreshIcon = true;
            m_deselectDone = true;
            std::wstring newPath;
            for (const BatchListItem& picture : planned.pictures) {
                BatchItemResult result;
                if (!queue.Result(index, result))
                    break;
                ++index;
                if (result.result == BATCH_ITEM_FAILED)
                    summary.failures.push_back(BatchFailure{picture.path, result.reason});
                else if (result.result == BATCH_ITEM_SKIPPED)
                    ++summary.skipped;
                else
                    ++summary.done;
                if (result.result == BATCH_ITEM_DONE && !result.reason.empty())
                    (result.changed ? summary.remarks : summary.kept).push_back(BatchFailure{picture.path, result.reason});
                if (result.result == BATCH_ITEM_DONE && result.changed)
                    m_changedFiles = true;
                if (!result.newPath.empty() && picture.path == planned.listItem.path)
                    newPath = result.newPath;
            }
            m_host.PostItemDone(BatchItemDone{planned.listItem, m_refreshIcon, m_deselectDone, newPath});
        }
    } // every run in flight has ended here

    summary.stopped = m_stopBatch;
    if (!summary.stopped) {
        if (total > 1)
            m_host.PostProgress(100);
        if (m_batchTask)
            m_batchTask(-1, nullptr);
    }
    // A bar shown by a stopped run would stay up.
    if (total > 1 || m_lastPercent >= 0)
        m_host.PostProgress(-1);
    const int failed = int(summary.failures.size());
    if (!summary.stopped && total == 0) {
        // Selected folders without a picture: a run that did nothing says so.
        m_host.PostNote(TranslateString(L"No picture was found to process"));
    } else if (!summary.stopped && (total > 1 || failed > 0)) {
        wchar_t note[256] = {};
        if (failed == 0)
            wcscpy(note, TranslateString(L"Batch task finished"));
        else
            _snwprintf(note, 255, TranslateString(L"%d of %d pictures failed"), failed, total);
        m_host.PostNote(note);
    } else if (summary.stopped && total > 0) {
        // A run cancelled says how far it went: the pictures after those done are as they were.
        wchar_t note[256] = {};
        _snwprintf(note, 255, TranslateString(L"Batch task cancelled: %d of %d pictures were done"),
                   summary.done + summary.skipped, total);
        m_host.PostNote(note);
    }
    m_host.PostSummary(summary);
    EndRun(tempFile);
}

BatchItemResult CBatchEngine::RunBatchTask(int item, const wchar_t* path)
{
    if (path)
        m_host.PostCurrentFile(path);
    const int total = m_totalFiles;
    if (total > 1) {
        std::lock_guard<std::mutex> lock(m_progressLock);
        const int percent = int(int64_t(m_doneFiles) * 100 / total);
        if (percent > m_lastPercent) {
            m_lastPercent = percent;
            m_host.PostProgress(percent);
        }
    }
    const BatchItemResult result = m_batchTask ? m_batchTask(item, path) : RunKQBatch(path);
    ++m_doneFiles;
    return result;
}

// The picture is rewritten in place: KQBatch gets its path as input and output.
BatchItemResult CBatchEngine::RunKQBatch(const wchar_t* path)
{
    std::wstring line = L" " + m_batchCommand + L" \"" + path + L"\" \"" + path + L"\"";
    if (!m_batchArguments.empty())
        line += L" " + m_batchArguments;
    ProgramStarter& starter = m_starter ? *m_starter : Starter();
    CaptureResult run = starter.RunProgramCapture(m_kqbatchPath.c_str(), line.c_str(), m_stopEvent.Get(), kStopGraceMs);
    // A start the system refused is tried once more, unless the line itself is at fault or the
    // run was stopped meanwhile.
    if (!run.started && run.startError != ERROR_FILENAME_EXCED_RANGE &&
        WaitForSingleObject(m_stopEvent.Get(), kStartRetryPauseMs) == WAIT_TIMEOUT)
        run = starter.RunProgramCapture(m_kqbatchPath.c_str(), line.c_str(), m_stopEvent.Get(), kStopGraceMs);
    if (run.terminated)
        DeleteUnfinishedSaves(path);
    return JudgeKQBatchRun(run, path);
}

unsigned CBatchEngine::ConcurrentRuns(int total) const
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int wanted = m_concurrentRuns > 0 ? m_concurrentRuns : std::min(cores, kMaxConcurrentRuns);
    return unsigned(std::max(1, std::min(wanted, total)));
}

// Every end of a run, stops and runs that never started included. The run took the temporary
// file over when it started, so a file set for the next run meanwhile stays.
void CBatchEngine::EndRun(const std::wstring& tempFile)
{
    if (!tempFile.empty())
        DeleteFileW(tempFile.c_str());
    m_batchTask = nullptr;
    m_planTask = nullptr;
    m_stopBatch = true;
}
