// The splitter's export headless, as the split frame runs it, for run-bench:
//   split_bench split PICTURE ROWS COLUMNS png|jpg OUT [THREADS]
//       the picture shown and cut into ROWS x COLUMNS pieces (JPEG at quality 90) below OUT;
//   split_bench crop LIST LEFT TOP RIGHT BOTTOM OUT [THREADS]
//       every picture named in the text file LIST (one path a line) cropped by the margins of the
//       rectangle taken on the first one, saved in its own format into OUT;
//   split_bench idle
//       nothing: the process start-up.
// Prints the files written and the seconds taken; exit code 1 when anything failed.
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>
#include "BenchClock.h"
#include "SplitExport.h"

namespace {

class BenchHost : public SplitExportHost {
public:
    Answer AskOverwrite(const std::wstring&, bool, bool*) override { return kOverwrite; }
    void OpenFolder(const std::wstring&) override {}
};

std::wstring FullPath(const wchar_t* path)
{
    wchar_t full[MAX_PATH * 2];
    const DWORD n = GetFullPathNameW(path, MAX_PATH * 2, full, nullptr);
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(full) : std::wstring(path);
}

std::vector<std::wstring> ReadList(const wchar_t* path)
{
    std::vector<std::wstring> paths;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            paths.push_back(std::wstring(line.begin(), line.end()));
    }
    return paths;
}

int Report(const SplitExportResult& result, double seconds)
{
    printf("%u files in %.3f s\n", static_cast<unsigned>(result.written.size()), seconds);
    const std::wstring failures = SplitFailureMessage(result);
    if (!failures.empty())
        fwprintf(stderr, L"%ls\n", failures.c_str());
    return failures.empty() && !result.written.empty() ? 0 : 1;
}

int Usage()
{
    fprintf(stderr, "split_bench split PICTURE ROWS COLUMNS png|jpg OUT [THREADS]\n"
                    "split_bench crop LIST LEFT TOP RIGHT BOTTOM OUT [THREADS]\nsplit_bench idle\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc >= 2 && wcscmp(argv[1], L"idle") == 0)
        return 0;
    const bool split = argc >= 7 && wcscmp(argv[1], L"split") == 0;
    const bool crop = argc >= 8 && wcscmp(argv[1], L"crop") == 0;
    if (!split && !crop)
        return Usage();
    BenchHost host;
    SplitExporter exporter(host);
    SplitExportSource source;
    SplitExportOptions options;
    options.openFolder = false;
    const double start = benchclock::Seconds();
    CZVImage shown;
    if (split) {
        source.shownPath = FullPath(argv[2]);
        if (!shown.LoadFile(source.shownPath.c_str())) {
            fprintf(stderr, "split_bench: cannot read the picture\n");
            return 1;
        }
        const SplitPieceSize size = PieceSizeOfGrid(shown.GetWidth(), shown.GetHeight(), _wtoi(argv[3]), _wtoi(argv[4]));
        const SplitGridCell cell = ViewGridCell(size);
        source.rows = size.rows;
        source.columns = size.columns;
        source.pieceWidth = cell.width;
        source.pieceHeight = cell.height;
        const bool jpeg = wcscmp(argv[5], L"jpg") == 0;
        options.typeCode = jpeg ? CXIMAGE_FORMAT_JPG : CXIMAGE_FORMAT_PNG;
        options.quality = jpeg ? 90 : 0;
        options.folder = FullPath(argv[6]);
        exporter.threads = argc >= 8 ? _wtoi(argv[7]) : 0;
    } else {
        source.listed = ReadList(argv[2]);
        if (source.listed.empty() || !shown.LoadFile(source.listed[0].c_str())) {
            fprintf(stderr, "split_bench: cannot read the list or its first picture\n");
            return 1;
        }
        source.splitMode = false;
        const RECT rect = {_wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), _wtoi(argv[6])};
        source.margins = MarginsOfRect(rect, shown.GetWidth(), shown.GetHeight());
        shown.Destroy();   // every listed picture is read as the export reads it
        options.folder = FullPath(argv[7]);
        exporter.threads = argc >= 9 ? _wtoi(argv[8]) : 0;
    }
    source.shown = &shown;
    const SplitExportResult result = exporter.Export(source, options);
    return Report(result, benchclock::Seconds() - start);
}
