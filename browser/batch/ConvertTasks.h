#pragma once
// How convert and optimize choose a picture's quality and where they write it.
#include <cstdint>
#include <string>
#include "BatchResult.h"

class CBatchEngine;

// The quality to save with: chosen when above 0, else by the larger side after any resampling
// (90 from 2560, 80 from 1600, 70 from 800, else 60), never above a JPEG source's own estimated
// quality (sourceJpegQuality 0: not a JPEG or unknown, no cap). 100 or more means "leave the
// library's quality as it is" and gives 0.
int AutoQuality(int chosen, int width, int height, int sourceJpegQuality);

// The target of source for the type extension: beside it when overwriting, else in outputFolder
// under the sub-folder path that source has below currentFolder. False when the result would
// not fit MAX_PATH.
bool MakeBatchTargetPath(const std::wstring& source, const std::wstring& currentFolder,
                         const std::wstring& outputFolder, bool overwriteOriginal, const wchar_t* extension,
                         std::wstring& target);

// The picture tasks of convert and optimize, on the engine's settings and counters (sizes and
// the count grow only for a picture written). currentFolder is the list's folder, whose
// sub-folders the output folder mirrors.
// Whether an optimized picture that would rewrite its own file may leave it as it was.
enum class KeepOriginal {
    Never,         // convert: the user asked for the change
    UnlessSmaller, // optimize: replaced only by a file clearly smaller; else counted at its own size
    // Optimize over the original into another type: the new file goes beside the original, which
    // stays. It is no smaller version of the picture: not counted, and the result says what was
    // written for the report.
    Beside,
};

// The file an optimize in place leaves: the original, the original without its EXIF (stripped;
// 0: none to be had) or the new encoding. A new encoding replaces a file only when it saves at
// least one part in a hundred of it, whether "Remove EXIF Data" asks for the EXIF to go or not
// (mustStrip): with a stripped original to be had, that is the file it must beat.
enum class OptimizedFile { Original, Stripped, Reencoded };
OptimizedFile ChooseOptimizedFile(uint64_t original, uint64_t stripped, uint64_t reencoded, bool mustStrip);

// Writes source to target: the source itself is replaced in one step (with UnlessSmaller, by
// the file ChooseOptimizedFile picks; "Remove EXIF Data" takes the source's EXIF away without a
// second lossy encoding where it can, a photo stored on its side keeping only its orientation
// tag; a source whose EXIF could go only with a new encoding that is not worth it stays as it
// was, and says so); any other file already there is kept and the picture takes the next free
// tilde name. A source left as
// it was is done, unchanged, with the reason for the report. With UnlessSmaller and a target
// elsewhere (a test run's temporary file), the result counts at the size the real run would
// leave. Optimizing, a picture of several frames is left as it is wherever it would go: a
// file of its first frame is no smaller version of it.
BatchItemResult SaveOptimizedImage(CBatchEngine& engine, const wchar_t* source, const std::wstring& target,
                                   KeepOriginal keep, bool optimizing = false);
BatchItemResult ConvertImages(CBatchEngine& engine, const std::wstring& currentFolder, int item, const wchar_t* path);
// In test mode the picture goes to a temporary file, measured and deleted; nothing else changes.
BatchItemResult OptimizeImages(CBatchEngine& engine, const std::wstring& currentFolder, int item, const wchar_t* path);
