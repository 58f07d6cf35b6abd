/*
 * Runs the browser's batch commands against host and dialog interfaces. Run is the single path: it
 * refuses online lists, checks that something is selected or under the mouse, shows the
 * operation's dialog and asks the continue question before files are overwritten, moved or
 * renamed. It then starts the engine, either with a per-item task through Start (optimize,
 * convert, rename, organize, color) or with a named command through StartBatchCommand (watermark,
 * rotate, gray). RunFromTile first checks whether the engine is disabled. The path helpers compare
 * folders with trailing slashes removed, so that an output folder below the list's folder is
 * deselected and left out of the run.
 */
#include "BatchCommands.h"
#include <cwchar>
#include "BatchRenameMethod.h"
#include "BrowserUtil.h"
#include "ColorOrganizeTasks.h"
#include "ConvertTasks.h"
#include "ZVUILibApp.h"

// The order is that of the tiles, not of the BatchOperation enum; Convert has no tile caption.
const BatchOperationInfo kBatchOperations[kBatchOperationCount] = {
    {BatchOperation::Color, ID_BATCH_COLOR, L"Color", L"Color", 341},
    {BatchOperation::Optimize, ID_BATCH_OPTIMIZE, L"Optimize", L"Optimize", 286},
    {BatchOperation::Convert, ID_BATCH_CONVERT, L"Resize && Convert", nullptr, 307},
    {BatchOperation::Organize, ID_BATCH_ORGANIZE, L"Organize", L"Organize", 305},
    {BatchOperation::Watermark, ID_BATCH_WATERMARK, L"Watermark", L"Watermark", 288},
    {BatchOperation::Rename, ID_BATCH_RENAME, L"Rename", L"Rename", 289},
    {BatchOperation::Gray, ID_BATCH_GRAY, L"Gray", L"Gray", 290},
    {BatchOperation::Rotate, ID_BATCH_ROTATE, L"Rotate", L"Rotate", 293},
};

// Linear search that returns the first entry with the command; an unknown command gives null.
const BatchOperationInfo* FindBatchOperation(UINT command)
{
    for (const BatchOperationInfo& info : kBatchOperations)
        if (info.command == command)
            return &info;
    return nullptr;
}

namespace {

std::wstring WithoutTrailingSlash(std::wstring path)
{
    // The size test keeps a lone slash; "C:\Pics\\" becomes "C:\Pics", and "C:\" becomes "C:".
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    return path;
}

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path and a folder both count as not a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameFolder(const std::wstring& a, const std::wstring& b)
{
    const std::wstring x = WithoutTrailingSlash(a), y = WithoutTrailingSlash(b);
    // Stripping first lets "C:\Pics\" and "C:\Pics" pass the length test alike.
    return x.size() == y.size() && IsPathInFolder(x.c_str(), y.c_str());
}

// The output folder when it lies below the list's folder, else empty. What lies there are
// earlier outputs, not pictures of the folder; an output at the list's folder or above it holds
// the user's pictures themselves, and the run plans every picture before it writes one, so its
// own outputs are never offered to it.
std::wstring OutputBelow(const std::wstring& output, const std::wstring& current)
{
    const std::wstring folder = WithoutTrailingSlash(output), list = WithoutTrailingSlash(current);
    // The output must be longer than the list's folder plus a separator: with the list at C:\Pics
    // (7), C:\Pics\out (11) is returned, while C:\Pics itself or an empty list gives empty.
    if (list.empty() || folder.size() <= list.size() + 1 || !IsPathInFolder(list.c_str(), folder.c_str()))
        return std::wstring();
    return folder;
}

} // namespace

BatchCommands::BatchCommands(BatchCommandHost& host, BatchDialogs& dialogs, std::wstring dataSample)
    : m_host(host), m_dialogs(dialogs), m_dataSample(std::move(dataSample))
{
}

std::wstring ContinueQuestion(const wchar_t* what)
{
    std::wstring text = TranslateString(what);
    text += L"!\n";
    text += TranslateString(L"Do you want to continue ?");
    return text;
}

bool BatchCommands::Confirm(const wchar_t* what)
{
    return m_host.AskYesNo(ContinueQuestion(what).c_str());
}

bool BatchCommands::ConfirmRenameFiles()
{
    return Confirm(L"This operation will rename your files");
}

bool BatchCommands::ConfirmMoveFiles()
{
    return Confirm(L"This operation will move your files");
}

bool BatchCommands::ConfirmModifyFiles()
{
    return Confirm(L"This operation will modify your files");
}

bool BatchCommands::CheckHoverPictureFile()
{
    // A selection is enough here even if it holds only folders; rename checks more strictly.
    if (m_host.HasSelection() || m_host.IsHoverItemFile())
        return true;
    m_host.ShowNote(TranslateString(L"Please select a picture file"));
    return false;
}

bool BatchCommands::CheckPictureToRename()
{
    // With a selection, one selected item must be a file; without one, the item under the mouse
    // must be a file.
    if (m_host.HasSelection() ? m_host.HasSelectedFile() : m_host.IsHoverItemFile())
        return true;
    m_host.ShowNote(TranslateString(L"There is no picture to rename: the pictures inside a selected folder keep their names"));
    return false;
}

void BatchCommands::DeselectOutputFolder()
{
    CBatchEngine& engine = m_host.Engine();
    const std::wstring current = WithoutTrailingSlash(m_host.CurrentFolder());
    const std::wstring output = OutputBelow(engine.m_outputFolder, current);
    if (output.empty())
        return;
    // The list shows the sub-folder of the current folder that holds the output, however deep
    // the output lies in it.
    std::wstring below = output.substr(current.size() + 1);
    const size_t slash = below.find(L'\\');
    if (slash != std::wstring::npos)
        below.resize(slash);
    for (const BatchCommandHost::FolderItem& item : m_host.FolderItems()) {
        // Only the first selected folder item with that name is deselected.
        if (item.selected && item.text.size() == below.size() && IsPathInFolder(item.text.c_str(), below.c_str())) {
            m_host.DeselectItem(item.index);
            return;
        }
    }
}

std::wstring BatchCommands::SamplePicture()
{
    const std::wstring candidate = m_host.SampleCandidate();
    // A candidate that is no longer a file on disk falls back to the data sample.
    if (!candidate.empty() && IsFile(candidate))
        return candidate;
    return m_dataSample;
}

bool BatchCommands::WritesOverOriginals(CBatchEngine& engine)
{
    // Either the engine's overwrite setting is 1, or the output folder is the list's own folder.
    return engine.m_overwriteOriginal == 1 || SameFolder(engine.m_outputFolder, m_host.CurrentFolder());
}

bool BatchCommands::Start(BatchOperation operation, CBatchEngine::BatchTask task, bool writesToOutputFolder,
                          CBatchEngine::PlanTask plan)
{
    // Recorded whether or not the engine then starts.
    m_last = operation;
    CBatchEngine& engine = m_host.Engine();
    const std::wstring leftOut =
        writesToOutputFolder ? OutputBelow(engine.m_outputFolder, m_host.CurrentFolder()) : std::wstring();
    return engine.StartBatchTask(std::move(task), leftOut, std::move(plan));
}

bool BatchCommands::RunFromTile(BatchOperation operation)
{
    // An online list skips the engine check, so that Run shows its note instead of refusing
    // silently.
    if (!m_host.IsOnline() && m_host.Engine().IsOperateDisabled(true))
        return false;
    return Run(operation);
}

bool BatchCommands::Run(BatchOperation operation)
{
    // Online pictures are the server's: every route says so before a dialog opens.
    if (m_host.IsOnline()) {
        m_host.ShowNote(TranslateString(L"Only support local files"));
        return false;
    }
    if (!CheckHoverPictureFile())
        return false;
    CBatchEngine& engine = m_host.Engine();
    const std::wstring current = m_host.CurrentFolder();
    switch (operation) {
    case BatchOperation::Optimize:
    case BatchOperation::Convert: {
        const bool optimize = operation == BatchOperation::Optimize;
        if (!(optimize ? m_dialogs.Optimize(engine, current) : m_dialogs.Convert(engine, current)))
            return false;
        // An optimize run with m_testOnly set is not asked about.
        if (!(optimize && engine.m_testOnly) && WritesOverOriginals(engine) && !ConfirmModifyFiles())
            return false;
        DeselectOutputFolder();
        // The counters are zeroed so that the totals of this run start from nothing.
        engine.m_optimizedCount = 0;
        engine.m_sizeBefore = 0;
        engine.m_sizeAfter = 0;
        // With the overwrite setting at 1 there is no separate output, so nothing is left out.
        const bool toOutputFolder = engine.m_overwriteOriginal != 1;
        // The tasks copy current, because this local ends when Run returns, but hold the engine by
        // reference, so the engine must outlive the run.
        if (optimize)
            return Start(
                operation,
                [&engine, current](int item, const wchar_t* path) { return OptimizeImages(engine, current, item, path); },
                toOutputFolder);
        return Start(
            operation,
            [&engine, current](int item, const wchar_t* path) { return ConvertImages(engine, current, item, path); },
            toOutputFolder);
    }
    case BatchOperation::Rename:
        if (!CheckPictureToRename() || !m_dialogs.Rename() || !ConfirmRenameFiles())
            return false;
        // A renamed picture is the same picture: its entry takes the new name, its thumbnail stays.
        // The new names are planned together: a name one selected file gives up is free for
        // another, so the numbers run on without a gap.
        return Start(
            operation,
            [&engine](int item, const wchar_t* path) {
                engine.m_refreshIcon = false;
                return BatchRenameMethod().RenameFiles(item, path);
            },
            false, [](const std::vector<BatchListItem>& pictures) { BatchRenameMethod().PlanRun(pictures); });
    case BatchOperation::Organize:
        if (!m_dialogs.Organize(engine, current))
            return false;
        // Moved into other folders, the pictures leave the folder shown: the question says so.
        if (engine.m_organizeMove == 1 && !ConfirmMoveFiles())
            return false;
        // Organize always writes into the output folder, so earlier outputs there are left out
        // too.
        DeselectOutputFolder();
        return Start(
            operation,
            [&engine, current](int item, const wchar_t* path) { return OrganizeFiles(engine, current, item, path); },
            true);
    case BatchOperation::Color: {
        BatchColorValues values;
        // All-zero values would change nothing, so they stop the command before the question.
        if (!m_dialogs.Color(SamplePicture(), values) || values.IsNeutral() || !ConfirmModifyFiles())
            return false;
        engine.m_brightness = values.brightness;
        engine.m_contrast = values.contrast;
        engine.m_saturation = values.saturation;
        engine.m_hue = values.hue;
        return Start(operation, [&engine](int item, const wchar_t* path) { return AdjustColors(engine, item, path); });
    }
    case BatchOperation::Watermark: {
        std::wstring arguments, tempFile;
        const bool ok = m_dialogs.Watermark(SamplePicture(), arguments, tempFile);
        // The run owns the temporary file from here, started or not, so that it is never left.
        engine.m_tempFile = tempFile;
        // On cancel or No, the file is deleted and the engine's copy of its name cleared, so the
        // engine holds no name of a deleted file.
        if (!ok || !ConfirmModifyFiles()) {
            if (!tempFile.empty())
                DeleteFileW(tempFile.c_str());
            engine.m_tempFile.clear();
            return false;
        }
        // Set here because StartBatchCommand bypasses Start.
        m_last = operation;
        return engine.StartBatchCommand(L"Watermark", arguments.c_str());
    }
    case BatchOperation::Rotate: {
        std::wstring command, arguments;
        // An empty command from the dialog counts as a cancel.
        if (!m_dialogs.Rotate(SamplePicture(), command, arguments) || command.empty() || !ConfirmModifyFiles())
            return false;
        m_last = operation;
        // Empty arguments are passed as null.
        return engine.StartBatchCommand(command.c_str(), arguments.empty() ? nullptr : arguments.c_str());
    }
    case BatchOperation::Gray:
        // Gray has no dialog; the question is its only step.
        if (!ConfirmModifyFiles())
            return false;
        m_last = operation;
        return engine.StartBatchCommand(L"GrayScale", nullptr);
    }
    return false;
}

RotateCommand RotateCommandOf(RotateChoice choice)
{
    switch (choice) {
    case RotateChoice::Left: return RotateCommand{L"RotaryZoom", L"-90 1 1"};
    case RotateChoice::Right: return RotateCommand{L"RotaryZoom", L"90 1 1"};
    case RotateChoice::Half: return RotateCommand{L"RotaryZoom", L"180 1 1"};
    case RotateChoice::FlipHorizontal: return RotateCommand{L"Mirror", L""};
    case RotateChoice::FlipVertical: return RotateCommand{L"Flip", L""};
    }
    // A value outside the five choices gives an empty command, which Run treats as a cancel.
    return RotateCommand{L"", L""};
}
