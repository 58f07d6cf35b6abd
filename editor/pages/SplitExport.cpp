/*
 * Exports pictures from the splitter either as grid pieces or as one cropped file each, and keeps
 * the naming, folder and quality rules that go with that. Export decides which pictures go and
 * loads each through LoadPicture. It then hands the picture to ExportPieces or ExportCrop, which
 * cut it on the calling thread and Submit each cut to a Pool that encodes and saves in the
 * background. The sets m_claimed, m_folders and m_originals are refilled at the start of each
 * Export and keep the names used so far apart from one another and from the pictures being read.
 * Pool::Finish must come before Pool::Report, and the caller learns of the overwrite question, the
 * progress and cancellation only through SplitExportHost.
 */
#include "SplitExport.h"
#include <algorithm>
#include <condition_variable>
#include <cwchar>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include "EditorUtils.h"
#include "LocalFileIO.h"
#include "PathFunc.h"
#include "PictureType.h"
#include "ZVUILibApp.h"

namespace {

// Indexed by slider step; step 0 gives 0, which SetQuality leaves at the library's default rather
// than setting a quality.
const int kQualities[kQualityStepCount] = {0, 40, 50, 60, 70, 80, 90, 100};

// The rows of the dialog's type list, in order; the first row's format code of 0 makes LoadPicture
// keep each picture's own format.
const SplitFileType kFileTypes[] = {
    {L"Qriginal Format", true, 0, false},
    {L"JPEG", false, CXIMAGE_FORMAT_JPG, true},
    {L"PNG", false, CXIMAGE_FORMAT_PNG, false},
    {L"WEBP", false, CXIMAGE_FORMAT_WEBP, true},
    {L"BMP", false, CXIMAGE_FORMAT_BMP, false},
    {L"GIF", false, CXIMAGE_FORMAT_GIF, false},
};

// The formats a picture keeps under "Qriginal Format"; any other saves as PNG.
bool KeepsOwnFormat(int type)
{
    switch (type) {
    case CXIMAGE_FORMAT_BMP:
    case CXIMAGE_FORMAT_GIF:
    case CXIMAGE_FORMAT_JPG:
    case CXIMAGE_FORMAT_PNG:
    case CXIMAGE_FORMAT_TIF:
    case CXIMAGE_FORMAT_WEBP:
        return true;
    default:
        return false;
    }
}

// An empty path never matches, so a listed empty entry is not taken for the shown picture even
// when both are empty.
bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// A title is never longer than its path, so a buffer of the path's length plus the terminator is
// enough.
std::wstring TitleOf(const std::wstring& path)
{
    std::vector<wchar_t> title(path.size() + 1);
    GetFileTitleFromPath(path.c_str(), title.data());
    return title.data();
}

// Drops every trailing separator of either kind, so "D:\out\\" becomes "D:\out" and a bare "\"
// becomes empty.
std::wstring TrimSlashes(std::wstring folder)
{
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

// "C:\...", "\\server\..." (and a drive's root, "C:") are whole paths.
bool IsFullPath(const std::wstring& folder)
{
    // A drive letter counts only when a separator or nothing follows the colon; "C:pics" is
    // relative to the drive's current folder and is rejected.
    if (folder.size() >= 2 && iswalpha(folder[0]) && folder[1] == L':')
        return folder.size() == 2 || folder[2] == L'\\' || folder[2] == L'/';
    // Both leading characters must be the same separator ("\\" or "//"); a single leading one is
    // rooted on the current drive and is not whole.
    return folder.size() >= 2 && (folder[0] == L'\\' || folder[0] == L'/') && folder[0] == folder[1];
}

// "name~2.ext", "name~3.ext"... for the first that is not taken.
// Paths compared without case, as the file system does.
std::wstring LowerKey(std::wstring path)
{
    std::transform(path.begin(), path.end(), path.begin(), ::towlower);
    return path;
}

// A file this export already writes, or one on disk.
bool Taken(const std::wstring& path, const std::set<std::wstring>& claimed)
{
    // A name counts as taken when this export has claimed it in lower case or when it already
    // exists on disk, so two crops within one run never share a file.
    return claimed.count(LowerKey(path)) != 0 || CLocalFileIO().Exists(path.c_str());
}

// "stem.ext", else "stem~2.ext", "stem~3.ext"... for the first that is not taken.
std::wstring FreeName(const std::wstring& stem, const std::wstring& extension, const std::set<std::wstring>& claimed)
{
    // Numbering starts at 2 because the plain name counts as the first; for example, with "a.png"
    // and "a~2.png" taken, this returns "a~3.png".
    std::wstring path = stem + L"." + extension;
    for (int n = 2; Taken(path, claimed); ++n)
        path = stem + L"~" + std::to_wstring(n) + L"." + extension;
    return path;
}

} // namespace

int QualityOfStep(int step)
{
    // Out-of-range steps are clamped, so step -1 gives 0 and step 9 gives 100; step 3 gives 60.
    return kQualities[std::clamp(step, 0, kQualityStepCount - 1)];
}

int StepOfQuality(int quality)
{
    // Returns the first step at or above the quality; for example, 65 gives step 4 (70), 0 gives
    // step 0, and anything above 100 falls through to the last step.
    for (int step = 0; step < kQualityStepCount; ++step)
        if (kQualities[step] >= quality)
            return step;
    return kQualityStepCount - 1;
}

const SplitFileType* SplitFileTypes(int& count)
{
    count = static_cast<int>(sizeof kFileTypes / sizeof kFileTypes[0]);
    return kFileTypes;
}

const wchar_t* ExtensionOfType(int typeCode)
{
    switch (typeCode) {
    case CXIMAGE_FORMAT_BMP: return L"bmp";
    case CXIMAGE_FORMAT_GIF: return L"gif";
    case CXIMAGE_FORMAT_JPG: return L"jpg";
    case CXIMAGE_FORMAT_PNG: return L"png";
    case CXIMAGE_FORMAT_WEBP: return L"webp";
    default: return nullptr;
    }
}

std::wstring DefaultExportFolder(const std::wstring& shownPath)
{
    // The parent's buffer is sized like the path's, since a folder cannot be longer than the path
    // it comes from.
    std::vector<wchar_t> parent(shownPath.size() + 1);
    GetParentFolderTrimmed(shownPath.c_str(), parent.data());
    std::wstring folder = TrimSlashes(parent.data());
    if (IsFullPath(folder))
        return folder;
    // Reached for a picture with no file (empty shownPath) or one whose folder is not a whole
    // path.
    wchar_t userData[MAX_PATH] = {};
    GetKQFolder(userData, KQ_FOLDER_USERDATA, false);
    // Without a documents folder there is none: never the current folder or the drive's root.
    folder = TrimSlashes(userData);
    return IsFullPath(folder) ? folder : std::wstring();
}

std::wstring ResolveExportFolder(const std::wstring& folder, const std::wstring& shownPath)
{
    // A whole path the user typed is taken as it stands; anything else, empty included, is placed
    // under the default folder.
    const std::wstring trimmed = TrimSlashes(folder);
    if (IsFullPath(trimmed))
        return trimmed;
    const std::wstring base = DefaultExportFolder(shownPath);
    if (base.empty())
        return base;
    // For example, with a default folder of D:\pics, "out\" resolves to D:\pics\out and ""
    // resolves to D:\pics.
    return trimmed.empty() ? base : base + L"\\" + trimmed;
}

SplitPicturePlan PlanPieces(const std::wstring& outputFolder, const std::wstring& title,
                            const std::wstring& extension, int width, int height, SIZE piece)
{
    // Piece sizes below 1 are raised to 1 so CountPieces never divides by zero.
    SplitPicturePlan plan;
    plan.piece = SIZE{std::max<LONG>(1, piece.cx), std::max<LONG>(1, piece.cy)};
    plan.count = CountPieces(width, height, plan.piece.cx, plan.piece.cy);
    wchar_t counts[40];
    // The folder suffix gives rows before columns; a 1000x600 picture with 250x200 pieces counts 4
    // across and 3 down, giving "<title>_3×4".
    swprintf(counts, 40, L"_%d\u00D7%d", plan.count.down, plan.count.across);
    plan.folder = outputFolder + L"\\" + title + counts;
    plan.pieces.reserve(static_cast<size_t>(plan.count.down) * plan.count.across);
    // Pieces are listed row by row, and the file numbers start at 1, so the 3x4 example runs from
    // "<title>_1_1" to "<title>_3_4", twelve files in all.
    for (int r = 0; r < plan.count.down; ++r) {
        for (int c = 0; c < plan.count.across; ++c) {
            wchar_t name[40];
            swprintf(name, 40, L"_%d_%d.", r + 1, c + 1);
            plan.pieces.push_back(SplitPiece{r, c, plan.folder + L"\\" + title + name + extension});
        }
    }
    return plan;
}

std::wstring TimeStampedTitle(const std::wstring& title, const SYSTEMTIME& t)
{
    wchar_t stamp[64];
    swprintf(stamp, 64, L"_%04u-%02u-%02u_%02u_%02u_%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return title + stamp;
}

SYSTEMTIME SplitExportHost::LocalTime()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

void SplitExportHost::OpenFolder(const std::wstring& folder)
{
    // In quotes: explorer takes a comma for the end of an argument (D:\a,b would open D:\a).
    const std::wstring quoted = L"\"" + folder + L"\"";
    RunAndWait(L"explorer", quoted.c_str(), false);
}

bool SplitExportHost::Progress(int)
{
    // The default never asks to stop, so an export without its own host always runs to the end.
    return true;
}

std::wstring SplitFailureMessage(const SplitExportResult& result)
{
    // For example, with 15 failed paths the first 12 are listed, followed by "(+3)".
    const size_t kNamed = 12;   // a long list is cut short: the message box must fit the screen
    std::wstring text;
    auto section = [&](const wchar_t* heading, const std::vector<std::wstring>& paths) {
        if (paths.empty())
            return;
        if (!text.empty())
            text += L"\n\n";
        text += TranslateString(heading);
        for (size_t i = 0; i < paths.size() && i < kNamed; ++i)
            text += L"\n" + paths[i];
        if (paths.size() > kNamed) {
            wchar_t more[64];
            swprintf(more, 64, L"\n(+%u)", static_cast<unsigned>(paths.size() - kNamed));
            text += more;
        }
    };
    // The missing-folder text comes first; each non-empty section after it is set off by a blank
    // line.
    if (result.noFolder)
        text = std::wstring(TranslateString(L"Fail to save !")) + L"\n" +
               TranslateString(L"Please choose a full folder path, such as D:\\Pictures.");
    section(L"These pictures could not be read:", result.unreadable);
    section(L"These files could not be written:", result.unwritten);
    return text;
}

// ---- the encoding pool ----

struct SplitExporter::Job {
    // The piece or crop to be saved; the pool owns it once it is submitted.
    CZVImage picture;
    std::wstring path;
    DWORD type;
    // Whether the job comes from the shown picture, which Report uses to fill writtenCurrent.
    bool current;
};

// Pieces are cut in order on the calling thread and encoded here; at most as many pieces wait or
// are being encoded as there are threads. Outcomes keep the order the jobs came in.
class SplitExporter::Pool {
public:
    // The thread count also sets the capacity, meaning how many jobs may be queued or encoding at
    // once, which bounds how many cut pictures are held in memory.
    explicit Pool(int threads)
    {
        // A count of 0 or less means the machine's count, kept between 1 and 8 because
        // hardware_concurrency may report 0.
        if (threads <= 0)
            threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
        m_capacity = static_cast<size_t>(threads);
        // With one thread, no workers are started and Submit saves on the calling thread.
        if (threads > 1) {
            for (int i = 0; i < threads; ++i)
                m_workers.emplace_back([this] { Work(); });
        }
    }
    ~Pool() { Finish(); }

    void Submit(Job job)
    {
        // The synchronous path: the outcome is known at once and goes straight into the list in
        // order.
        if (m_workers.empty()) {
            m_outcomes.push_back(Outcome{job.path, job.current, Save(job)});
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        // Blocks the cutting thread until a worker frees room, so cutting never runs more than the
        // capacity ahead of encoding.
        m_room.wait(lock, [this] { return m_busy < m_capacity; });
        ++m_busy;
        // The outcome is reserved now, marked unsaved, so the outcomes keep submission order; the
        // worker fills in its saved flag later by slot.
        m_outcomes.push_back(Outcome{job.path, job.current, false});
        m_jobs.push_back(Queued{std::move(job), m_outcomes.size() - 1});
        m_work.notify_one();
    }

    void Finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock so a worker that checks its wait condition cannot miss it.
            m_closing = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_workers)
            t.join();
        m_workers.clear();
    }

    // Moves the outcomes into the result; call after Finish.
    void Report(SplitExportResult& result)
    {
        // Failed saves become unwritten and the rest become written, both in submission order;
        // failed cuts were already added to unwritten earlier, ahead of these.
        for (const Outcome& o : m_outcomes) {
            if (!o.saved) {
                result.unwritten.push_back(o.path);
                continue;
            }
            result.written.push_back(o.path);
            if (o.current)
                result.writtenCurrent.push_back(o.path);
        }
        m_outcomes.clear();
    }

private:
    struct Queued {
        Job job;
        size_t slot;
    };
    struct Outcome {
        std::wstring path;
        bool current;
        bool saved;
    };

    // The format type comes from LoadPicture, and the quality was set on the picture before
    // submission.
    static bool Save(Job& job) { return job.picture.SaveFile(job.path.c_str(), job.type); }

    void Work()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_work.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
            // Workers leave only once closing is set and the queue is empty, so Finish lets every
            // queued job be saved, even after a cancel.
            if (m_jobs.empty())
                return;
            Queued q = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            const bool saved = Save(q.job);
            // Frees the encoded picture at once rather than holding it until the job goes out of
            // scope.
            q.job.picture.Destroy();
            lock.lock();
            m_outcomes[q.slot].saved = saved;
            --m_busy;
            m_room.notify_one();
        }
    }

    // Raised to the thread count by the constructor.
    size_t m_capacity = 1;
    // Counts the jobs queued plus those being encoded, under m_mutex; a worker lowers it only
    // after it has stored its outcome.
    size_t m_busy = 0;
    bool m_closing = false;
    std::mutex m_mutex;
    std::condition_variable m_work, m_room;
    std::deque<Queued> m_jobs;
    std::deque<Outcome> m_outcomes;   // a deque: slots stay put while jobs are added
    std::vector<std::thread> m_workers;
};

// ---- the export ----

namespace {

void SetQuality(CZVImage& piece, int quality)
{
    // A quality of 0 keeps the library's default; any other value is kept between 1 and 100 to fit
    // a BYTE.
    if (quality != 0)
        piece.SetJpegQuality(static_cast<BYTE>(std::clamp(quality, 1, 100)));
}

} // namespace

struct SplitExporter::Picture {
    CZVImage loaded;
    CZVImage* image = nullptr;   // the loaded picture or the view's, cut but never changed
    std::wstring title;
    std::wstring extension;
    DWORD type = 0;
    bool current = false;
    bool hasFile = false;   // false: a capture or a picture handed in, titled for the export
};

bool SplitExporter::LoadPicture(const SplitExportSource& source, const SplitExportOptions& options,
                                const std::wstring& path, Picture& picture, SplitExportResult& result)
{
    // An empty path stands for the shown picture without a file; the shown file is taken from the
    // view, so its unsaved edits go into the export.
    picture.current = path.empty() || SamePath(path, source.shownPath);
    if (picture.current) {
        // An invalid shown picture is skipped quietly and is not reported as unreadable.
        if (!source.shown || !source.shown->IsValid())
            return false;
        picture.image = source.shown;
    } else if (!picture.loaded.LoadFile(path.c_str()) || !picture.loaded.IsValid()) {
        result.unreadable.push_back(path);
        return false;
    } else {
        picture.image = &picture.loaded;
    }
    // A picture without a file takes the document title, or the translated "Untitled" when that is
    // empty.
    picture.hasFile = !path.empty();
    if (picture.hasFile)
        picture.title = TitleOf(path);
    else
        picture.title = source.shownTitle.empty() ? std::wstring(TranslateString(L"Untitled")) : source.shownTitle;
    // The chosen type's extension, else the file's own when we write that format, else PNG.
    if (const wchar_t* extension = ExtensionOfType(options.typeCode)) {
        picture.type = static_cast<DWORD>(options.typeCode);
        picture.extension = extension;
        return true;
    }
    // Reached when the type code gives no extension (the original-format row or an unknown code);
    // a picture without a file always ends up as PNG here.
    const wchar_t* own = path.empty() ? nullptr : GetFileExtPtr(path.c_str());
    const int type = GetTypeFromFileName(path.c_str());
    // A TIF keeps its own extension this way, since ExtensionOfType has none for it.
    if (own && *own && KeepsOwnFormat(type)) {
        picture.type = static_cast<DWORD>(type);
        picture.extension = own;
    } else {
        picture.type = CXIMAGE_FORMAT_PNG;
        picture.extension = L"png";
    }
    return true;
}

SplitExportResult SplitExporter::Export(const SplitExportSource& source, const SplitExportOptions& options)
{
    SplitExportResult result;
    // When resolution fails, nothing is written and no folder is created.
    result.folder = ResolveExportFolder(options.folder, source.shownPath);
    if (result.folder.empty()) {
        // No whole folder to write to: nothing is written anywhere else.
        result.noFolder = true;
        return result;
    }
    // Every listed file, and the picture on screen when it has no file (a capture, a picture
    // handed in: it exists nowhere else) or is changed: its changes are nowhere else either, even
    // when its row was taken off the list. An unchanged file taken off the list is not written.
    std::vector<std::wstring> paths = source.listed;
    // Checked before the shown path may be appended, so the shown picture is never added twice.
    const bool shownListed = std::any_of(paths.begin(), paths.end(),
                                         [&](const std::wstring& path) { return SamePath(path, source.shownPath); });
    // shownWanted sends the shown picture whether or not it was changed.
    const bool shownUnsaved = source.shownPath.empty() || source.shownChanged || source.shownWanted;
    // An empty list always exports the shown picture; if that picture is invalid, LoadPicture then
    // skips it.
    if (paths.empty() || (!shownListed && shownUnsaved && source.shown && source.shown->IsValid()))
        paths.push_back(source.shownPath);
    m_claimed.clear();
    m_folders.clear();
    m_originals.clear();
    // Overwriting any of these files would lose a picture being read, so CropTarget always asks
    // about them.
    for (const std::wstring& path : paths)
        if (!path.empty())
            m_originals.insert(LowerKey(path));
    if (!source.shownPath.empty())
        m_originals.insert(LowerKey(source.shownPath));
    // Used by Tell to split the progress range evenly between pictures.
    m_total = static_cast<int>(paths.size());
    // Created per export from the threads member, so a change to threads takes effect on the next
    // Export.
    Pool pool(threads);
    for (size_t i = 0; i < paths.size() && !result.cancelled; ++i) {
        m_index = static_cast<int>(i);
        // Progress is reported at the start of each picture, and the host can stop the export
        // there before anything is loaded.
        if (!Tell(0, 1)) {
            result.cancelled = true;
            break;
        }
        Picture picture;
        if (!LoadPicture(source, options, paths[i], picture, result))
            continue;
        const bool go = source.splitMode ? ExportPieces(source, options, picture, pool, result)
                                         : ExportCrop(source, options, picture, pool, result);
        // Either export path returns false only on cancel; a failure to write is recorded and the
        // loop goes on.
        result.cancelled = !go;
    }
    // Jobs already submitted are still saved after a cancel, and they appear in the result's
    // lists.
    pool.Finish();
    pool.Report(result);
    // A cancelled export skips the final progress step and does not open the folder.
    if (result.cancelled)
        return result;
    m_host.Progress(1000);
    if (options.openFolder)
        m_host.OpenFolder(result.folder);
    return result;
}

bool SplitExporter::Tell(int part, int parts)
{
    // The picture index plus the fraction done, in permille; for example, index 2 with part 1 of 4
    // and 5 pictures gives (2000 + 250) / 5 = 450.
    const long long whole = 1000LL * m_index + 1000LL * part / std::max(1, parts);
    return m_host.Progress(static_cast<int>(whole / std::max(1, m_total)));
}

bool SplitExporter::ExportPieces(const SplitExportSource& source, const SplitExportOptions& options, Picture& picture,
                                 Pool& pool, SplitExportResult& result)
{
    const int width = static_cast<int>(picture.image->GetWidth()), height = static_cast<int>(picture.image->GetHeight());
    // The shown picture's size is used for every listed picture, since ExportPieceSize compares it
    // with the view's grid to decide whether the grid follows rows and columns.
    const int shownWidth = source.shown ? static_cast<int>(source.shown->GetWidth()) : width;
    const int shownHeight = source.shown ? static_cast<int>(source.shown->GetHeight()) : height;
    const SIZE piece = ExportPieceSize(width, height, source.rows, source.columns, source.pieceWidth,
                                       source.pieceHeight, shownWidth, shownHeight);
    // Two listed pictures of one title keep their pieces apart. A picture without a file has a
    // made-up title that an earlier capture had as well: its pieces take a free sub-folder rather
    // than write over that capture's pieces.
    SplitPicturePlan plan = PlanPieces(result.folder, picture.title, picture.extension, width, height, piece);
    CLocalFileIO files;
    // Only a picture without a file avoids folders already on disk; a file's folder from an
    // earlier export is reused and its pieces written over.
    const auto taken = [&] {
        return m_folders.count(LowerKey(plan.folder)) != 0 ||
               (!picture.hasFile && (files.IsDir(plan.folder.c_str()) || files.Exists(plan.folder.c_str())));
    };
    // Retitles with "~2", "~3"... until the folder is free, and the piece names then carry the
    // same numbered title.
    for (int n = 2; taken(); ++n)
        plan = PlanPieces(result.folder, picture.title + L"~" + std::to_wstring(n), picture.extension, width, height, piece);
    m_folders.insert(LowerKey(plan.folder));
    // If the folder cannot be made, the failure is recorded and the loop moves on to the next
    // picture without cancelling.
    if (!CLocalFileIO().MakeDirTree(plan.folder.c_str())) {
        result.unwritten.push_back(plan.folder);
        return true;
    }
    for (const SplitPiece& p : plan.pieces) {
        Job job;
        job.path = p.path;
        job.type = picture.type;
        job.current = picture.current;
        // A piece that cannot be cut is listed as unwritten, and the rest of the grid carries on.
        if (!picture.image->CropImage(plan.piece.cx, plan.piece.cy, p.row, p.column, &job.picture)) {
            result.unwritten.push_back(p.path);
            continue;
        }
        SetQuality(job.picture, options.quality);
        pool.Submit(std::move(job));
        // A large grid can be stopped after any row.
        if (p.column == plan.count.across - 1 && !Tell(p.row + 1, plan.count.down))
            return false;
    }
    return true;
}

bool SplitExporter::ExportCrop(const SplitExportSource& source, const SplitExportOptions& options, Picture& picture,
                               Pool& pool, SplitExportResult& result)
{
    CLocalFileIO files;
    if (!files.Exists(result.folder.c_str()) && !files.MakeDirTree(result.folder.c_str())) {
        result.unwritten.push_back(result.folder);
        return true;
    }
    const int width = static_cast<int>(picture.image->GetWidth()), height = static_cast<int>(picture.image->GetHeight());
    // A shown picture that is already cropped is saved whole; applying its margins again would
    // crop it twice.
    const RECT crop = picture.current && source.shownCropped ? RECT{0, 0, width, height}
                                                             : RectOfMargins(source.margins, width, height);
    Job job;
    job.type = picture.type;
    job.current = picture.current;
    bool cancel = false;
    job.path = CropTarget(result.folder, picture.title, picture.extension, cancel);
    if (cancel)
        return false;
    // Claimed before cropping, so even a failed crop's name is not given to a later picture in
    // this export.
    m_claimed.insert(LowerKey(job.path));
    if (!picture.image->Crop(crop, &job.picture)) {
        result.unwritten.push_back(job.path);
        return true;
    }
    SetQuality(job.picture, options.quality);
    pool.Submit(std::move(job));
    return true;
}

std::wstring SplitExporter::CropTarget(const std::wstring& folder, const std::wstring& title,
                                       const std::wstring& extension, bool& cancel)
{
    // The first choice is "<title>.<extension>" straight in the output folder, with no sub-folder
    // as pieces have.
    const std::wstring plain = folder + L"\\" + title + L"." + extension;
    if (!Taken(plain, m_claimed))
        return plain;
    // True when the existing file is one of the pictures this export reads.
    const bool original = m_originals.count(LowerKey(plain)) != 0;
    SplitExportHost::Answer answer = m_silentAnswer;
    // A silent overwrite never reaches a picture the export reads: for it the question comes back.
    if (askBeforeOverwriting || (original && answer == SplitExportHost::kOverwrite)) {
        bool dontAsk = false;
        answer = m_host.AskOverwrite(plain, original, &dontAsk);
        if (answer == SplitExportHost::kCancel) {
            cancel = true;
            return std::wstring();
        }
        // The answer given with "Do not ask me again." stands for the later ones.
        if (dontAsk) {
            askBeforeOverwriting = false;
            m_silentAnswer = answer;
        }
    }
    // An overwrite reuses the plain name; a new name adds the local time and then a free "~n".
    if (answer == SplitExportHost::kOverwrite)
        return plain;
    return FreeName(folder + L"\\" + TimeStampedTitle(title, m_host.LocalTime()), extension, m_claimed);
}
