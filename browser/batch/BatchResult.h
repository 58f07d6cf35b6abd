#pragma once
// What became of one picture of a batch run, and how a KQBatch run is judged.
#include <string>
#include "ProgramStart.h"

enum BATCH_ITEM_RES {
    BATCH_ITEM_DONE,
    BATCH_ITEM_SKIPPED, // nothing to do, e.g. a file the run itself wrote
    BATCH_ITEM_FAILED,
};

struct BatchItemResult {
    BATCH_ITEM_RES result = BATCH_ITEM_DONE;
    std::wstring reason; // for a failure, in words for the user
    std::wstring newPath; // the picture's path after the task when it renamed or moved it
    bool changed = true;  // a done picture changed a file; false: measured or kept as it was

    static BatchItemResult Done() { return BatchItemResult(); }
    // Done, and nothing on disk changed (a test run, a picture kept as it was).
    static BatchItemResult Unchanged()
    {
        BatchItemResult unchanged;
        unchanged.changed = false;
        return unchanged;
    }
    // Done, and left as it was on purpose, with the reason for the report: no failure.
    static BatchItemResult Kept(const std::wstring& why)
    {
        BatchItemResult kept = Unchanged();
        kept.reason = why;
        return kept;
    }
    static BatchItemResult Skipped()
    {
        BatchItemResult skipped;
        skipped.result = BATCH_ITEM_SKIPPED;
        return skipped;
    }
    static BatchItemResult Failed(const std::wstring& why)
    {
        BatchItemResult failed;
        failed.result = BATCH_ITEM_FAILED;
        failed.reason = why;
        return failed;
    }
};

// A picture is done only when KQBatch started, ended with 0 and printed "Complete"; its
// "Error : " line, when there is one, is the reason of a failure, else its exit code. picture:
// the file the run worked on, when known.
BatchItemResult JudgeKQBatchRun(const CaptureResult& run, const wchar_t* picture = nullptr);
