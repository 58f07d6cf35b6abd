#include "BatchResult.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "ZVUILibApp.h"

namespace {

const char kErrorPrefix[] = "Error : ";
const char kLeftWhole[] = "The picture has several frames and was left as it is";

// Lines of the output without their ends; "\r\n" and "\r\r\n" (a console that adds its own
// carriage return to a "\r\n" already written) end a line alike.
std::vector<std::string> OutputLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// KQBatch prints through the Simplified Chinese locale whatever the system's code page, so a
// path in its error line is read as that code page writes it, not as the system's would.
const UINT kKQBatchCodePage = 936;

std::wstring FromConsole(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(kKQBatchCodePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(kKQBatchCodePage, 0, text.data(), int(text.size()), &wide[0], length);
    return wide;
}

// KQBatch's reasons as it prints them (in English: it has no language table) and the text the
// report shows for each; "%s" takes what follows a reason that names a file.
const struct {
    const char* printed;
    bool takesRest;
    const wchar_t* shown;
} kKQBatchReasons[] = {
    {"Fail to load input file", false, L"The picture cannot be read"},
    {"Fail to load Watermark file", false, L"The watermark picture could not be read"},
    {"incorrect Pos", false, L"The watermark position is not valid"},
    {"incorrect size", false, L"The size is not valid"},
    {"Not enough parameters", false, L"Not enough parameters"},
    {"The picture has several frames and was left as it is", false,
     L"The picture has several frames and was left as it is"},
    {"fail to load ", true, L"Could not read %s"},
    {"fail to save ", true, L"Could not save %s"},
    {"fail to apply ", true, L"Could not apply %s"},
    {"fail to place ", true, L"Could not place %s"},
    {"The output file exists and was left as it is: ", true, L"The output file exists and was left as it is: %s"},
};

// A reason of KQBatch's in the user's language; a reason it does not know is shown as it came.
// The picture run's own file that cannot be read is told as a picture the browser cannot read
// is, the path being the report's row already.
std::wstring ShownReason(const std::string& printed, const wchar_t* picture)
{
    static const char kLoad[] = "fail to load ";
    if (picture && *picture && printed.compare(0, sizeof kLoad - 1, kLoad) == 0) {
        const std::wstring named = FromConsole(printed.substr(sizeof kLoad - 1));
        if (CompareStringOrdinal(named.c_str(), int(named.size()), picture, -1, TRUE) == CSTR_EQUAL)
            return TranslateString(L"The picture cannot be read");
    }
    for (const auto& reason : kKQBatchReasons) {
        const size_t length = strlen(reason.printed);
        if (reason.takesRest ? printed.compare(0, length, reason.printed) == 0 && printed.size() > length
                             : printed == reason.printed) {
            std::wstring shown = TranslateString(reason.shown);
            const size_t at = shown.find(L"%s");
            if (at != std::wstring::npos)
                shown.replace(at, 2, reason.takesRest ? FromConsole(printed.substr(length)) : std::wstring());
            return shown;
        }
    }
    return FromConsole(printed);
}

std::wstring WithNumber(const wchar_t* format, unsigned long number)
{
    wchar_t text[256];
    _snwprintf(text, 256, TranslateString(format), number);
    text[255] = 0;
    return text;
}

} // namespace

BatchItemResult JudgeKQBatchRun(const CaptureResult& run, const wchar_t* picture)
{
    if (!run.started) {
        if (run.startError == ERROR_FILENAME_EXCED_RANGE)
            return BatchItemResult::Failed(TranslateString(L"The command line is too long"));
        return BatchItemResult::Failed(WithNumber(L"KQBatch could not be started (error %lu)", run.startError));
    }
    if (run.terminated)
        return BatchItemResult::Failed(TranslateString(L"KQBatch was ended after the stop"));
    bool complete = false;
    std::string error;
    for (const std::string& line : OutputLines(run.output)) {
        if (line == "Complete")
            complete = true;
        else if (error.empty() && line.compare(0, sizeof kErrorPrefix - 1, kErrorPrefix) == 0)
            error = line.substr(sizeof kErrorPrefix - 1);
    }
    if (complete && run.exitCode == 0)
        return BatchItemResult::Done();
    // An animation the command would flatten is left whole on purpose: kept, not failed.
    if (error == kLeftWhole)
        return BatchItemResult::Kept(ShownReason(error, picture));
    if (!error.empty())
        return BatchItemResult::Failed(ShownReason(error, picture));
    if (run.exitCode != 0)
        return BatchItemResult::Failed(WithNumber(L"KQBatch ended with code %lu", run.exitCode));
    if (run.output.empty())
        return BatchItemResult::Failed(TranslateString(L"KQBatch printed nothing"));
    return BatchItemResult::Failed(TranslateString(L"KQBatch did not complete"));
}
