#pragma once
// The export of the splitter's result: every listed picture cut into a grid of pieces, saved in
// a sub-folder of its own, or cropped by the view's margins and saved once. The questions and
// the world outside (overwriting, the clock, the shell, progress) go through a host.
#include <windows.h>
#include <set>
#include <string>
#include <vector>
#include "SplitGeometry.h"
#include "ZVImage.h"

// The quality slider: positions 0 to 7 give 0 (the library's default), 40, 50, ... 100.
const int kQualityStepCount = 8;
int QualityOfStep(int step);
// The first step whose quality is at least the quality.
int StepOfQuality(int quality);

// The file type list, in its order: the item (translated when a word), the format code it gives
// (0 keeps each picture's own) and whether the quality applies.
struct SplitFileType {
    const wchar_t* text;
    bool translated;
    int typeCode;
    bool quality;
};
const SplitFileType* SplitFileTypes(int& count);
// The extension a format code saves with: "bmp", "gif", "jpg", "png", "webp"; null for others.
const wchar_t* ExtensionOfType(int typeCode);

// What the export dialog chose.
struct SplitExportOptions {
    std::wstring folder;    // empty or relative: below the default folder
    int typeCode = 0;
    int quality = 0;
    bool openFolder = true;
};

// The view's picture, its settings and the file list.
struct SplitExportSource {
    CZVImage* shown = nullptr;   // the view's picture as edited; cut, never changed
    std::wstring shownPath;            // the file shown; empty for a picture without one
    std::wstring shownTitle;           // the document title of a picture without a file
    bool splitMode = true;
    int rows = 1, columns = 1;
    float pieceWidth = 0, pieceHeight = 0;   // the view's grid
    CropMargins margins;
    // Crop mode: the shown picture was cropped after its margins were taken; it is saved as shown.
    bool shownCropped = false;
    std::vector<std::wstring> listed;   // the file list; a shown picture without a file goes too
    // The shown picture was changed and not yet written: it goes too when its row was taken off.
    bool shownChanged = false;
    // The shown picture goes whatever its row: an export for the mail, which sends its pieces.
    bool shownWanted = false;
};

// The folder an export starts in: the shown file's folder, else the user data folder; empty when
// neither is a whole path (no documents folder).
std::wstring DefaultExportFolder(const std::wstring& shownPath);
// The folder the files go to: trailing backslashes dropped; an empty or relative folder is
// taken below the default folder (never the drive's root by accident); empty when there is no
// default folder to take it under.
std::wstring ResolveExportFolder(const std::wstring& folder, const std::wstring& shownPath);

// One piece of a picture, rows first, counted from 0.
struct SplitPiece {
    int row, column;
    std::wstring path;
};
// Where a picture's pieces go: the sub-folder "<title>_<down>×<across>" and a file per piece
// "<title>_<row>_<column>.<extension>", counted from 1.
struct SplitPicturePlan {
    std::wstring folder;
    SIZE piece;
    SplitPieceCount count;
    std::vector<SplitPiece> pieces;
};
SplitPicturePlan PlanPieces(const std::wstring& outputFolder, const std::wstring& title,
                            const std::wstring& extension, int width, int height, SIZE piece);

// "<title>_<local time as %Y-%m-%d_%H_%M_%S>"; the exporter adds "~2", "~3"... when taken.
std::wstring TimeStampedTitle(const std::wstring& title, const SYSTEMTIME& time);

// What the export asks and tells outside. The defaults use the system: the local time, no
// progress, the folder opened in the shell.
class SplitExportHost {
public:
    enum Answer { kOverwrite, kNewName, kCancel };
    virtual ~SplitExportHost() = default;
    // The crop's file exists: overwrite, take a time-stamped name or end the export. `original`:
    // the file is one of the pictures being exported, so overwriting it loses the user's photo.
    virtual Answer AskOverwrite(const std::wstring& path, bool original, bool* dontAskAgain) = 0;
    virtual SYSTEMTIME LocalTime();
    virtual void OpenFolder(const std::wstring& folder);
    // How far the export is, 0 to 1000; false ends it after the files under way.
    virtual bool Progress(int permille);
};

struct SplitExportResult {
    std::vector<std::wstring> written;          // every file written, in order
    std::vector<std::wstring> writtenCurrent;   // those of the shown picture
    std::vector<std::wstring> unreadable;       // listed files that did not load
    std::vector<std::wstring> unwritten;        // files and folders that could not be written
    std::wstring folder;                        // the output folder
    bool cancelled = false;
    bool noFolder = false;                      // no whole output folder: nothing was written
};
// One message naming the failures, translated; empty when there were none.
std::wstring SplitFailureMessage(const SplitExportResult& result);

class SplitExporter {
public:
    explicit SplitExporter(SplitExportHost& host) : m_host(host) {}
    SplitExportResult Export(const SplitExportSource& source, const SplitExportOptions& options);

    // The overwrite question's "Do not ask me again." holds for the exporter's life, except over a
    // picture the export reads: that file is always asked about.
    bool askBeforeOverwriting = true;
    // Encoding threads: 0 the machine's (at most 8), 1 encodes on the calling thread.
    int threads = 0;

private:
    struct Job;
    class Pool;
    struct Picture;
    bool LoadPicture(const SplitExportSource& source, const SplitExportOptions& options, const std::wstring& path,
                     Picture& picture, SplitExportResult& result);
    // Progress: part of parts of the current picture.
    bool Tell(int part, int parts);
    bool ExportPieces(const SplitExportSource& source, const SplitExportOptions& options, Picture& picture,
                      Pool& pool, SplitExportResult& result);
    bool ExportCrop(const SplitExportSource& source, const SplitExportOptions& options, Picture& picture,
                    Pool& pool, SplitExportResult& result);
    std::wstring CropTarget(const std::wstring& folder, const std::wstring& title, const std::wstring& extension,
                            bool& cancel);

    SplitExportHost& m_host;
    SplitExportHost::Answer m_silentAnswer = SplitExportHost::kOverwrite;   // once the question is off
    std::set<std::wstring> m_claimed;   // crop files of this export, lower case
    std::set<std::wstring> m_folders;   // piece folders of this export, lower case
    std::set<std::wstring> m_originals; // the pictures this export reads, lower case
    int m_index = 0, m_total = 1;
};
