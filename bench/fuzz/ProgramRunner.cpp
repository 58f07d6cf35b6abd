// Runs a whole program on damaged inputs, black box, again and again from a fixed seed:
//   program_runner.exe MODE --corpus FILE... [--seed N] [--runs N] [--seconds N] [--keep DIR]
// MODE is one of
//   shows    LumivoShows on a folder of damaged pictures beside whole ones, whose thumbnail-cache
//            files are damaged before each run;
//   editor   LumivoTools -editor on a damaged picture or project;
//   pages    LumivoTools -page with the page maker's description lists (templates, scenes,
//            free scenes) damaged in the user's data folder (restored at the end);
//   combine  LumivoTools -combine -il LIST, the list naming whole and damaged pictures, written
//            in the temporary folder as the browser writes it, and now and then damaged itself.
// Runs are numbered from --first (0 unless set), so that several runners of one mode with seeds
// of their own number theirs apart. With --only N[,N...] the other runs' inputs are drawn (so
// that the named runs get the same inputs as in the whole series) but not run, and the named
// runs' inputs are kept whether they fail or not.
// A run fails when the program crashes, stops answering (a hang), ends without its window,
// shows a message box without a text, or changes or removes a file of the user's. Message
// boxes are answered (No to a question about saving, else Cancel or OK); the program is then
// closed. The input of a failed run is kept as KEEP\run-N\. The last line reports runs,
// failures and the slowest run.
#include <windows.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "Mutator.h"
#include "TestSupport.h"
#include "ZVUILibApp.h"

using testsupport::ChildProcess;

namespace {

const wchar_t kFrameClass[] = L"LumivoMainFrame";
// The start page's tray menu: Exit.
const WORD kTrayExit = 33262;

std::string ReadFile(const std::wstring& path)
{
    const std::vector<BYTE> bytes = testsupport::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool WriteFile(const std::wstring& path, const std::string& bytes)
{
    return testsupport::WriteBytes(path, std::vector<BYTE>(bytes.begin(), bytes.end()));
}

std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern = L"*")
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    for (size_t from = 0; from <= text.size();) {
        const size_t end = std::min(text.find(separator, from), text.size());
        if (end > from)
            parts.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

std::wstring Extension(const std::wstring& name)
{
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? L"" : name.substr(dot);
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The visible windows of the process of a class ("#32770" for message boxes and dialogs).
std::vector<HWND> WindowsOf(DWORD processId, const wchar_t* className)
{
    std::vector<HWND> found;
    for (HWND window : testsupport::TopWindows()) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (pid == processId && ::IsWindowVisible(window) && wcscmp(name, className) == 0)
            found.push_back(window);
    }
    return found;
}

// The texts of a box's static controls, joined.
std::wstring BoxText(HWND box)
{
    std::wstring text;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {}, caption[512] = {};
        ::GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"Static") == 0 && ::GetWindowTextW(child, caption, 512) > 0)
            text += caption;
    }
    return text;
}

// The box's caption and its controls (class, id, text), to name the box in a report.
std::string DescribeBox(HWND box)
{
    wchar_t title[128] = {};
    ::GetWindowTextW(box, title, 128);
    char line[400];
    snprintf(line, sizeof line, " \"%ls\"", title);
    std::string text = line;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {}, caption[128] = {};
        ::GetClassNameW(child, name, 32);
        ::GetWindowTextW(child, caption, 128);
        snprintf(line, sizeof line, " [%ls %d \"%ls\"]", name, ::GetDlgCtrlID(child), caption);
        text += line;
    }
    return text;
}

// Answers the process's boxes (No to a question, else Cancel, else OK) and closes its notes. A
// message box or a note without any text is reported.
std::string AnswerBoxes(DWORD processId)
{
    std::string broken;
    for (HWND box : WindowsOf(processId, L"#32770")) {
        HWND button = nullptr;
        for (int id : {IDNO, IDCANCEL, IDOK})
            if ((button = ::GetDlgItem(box, id)) != nullptr)
                break;
        const bool message = ::GetDlgItem(box, 0xFFFF) != nullptr || ::GetDlgItem(box, 0xFFFF - 1) != nullptr;
        if (message && BoxText(box).empty()) {
            // A box caught while it is built or torn down (answered a pass ago) has no text for a
            // moment: only one still up, still without a text a little later, is a fault.
            ::Sleep(300);
            if (::IsWindow(box) && ::IsWindowVisible(box) && BoxText(box).empty())
                broken = "a message box without a text:" + DescribeBox(box);
        }
        if (button)
            ::PostMessageW(button, BM_CLICK, 0, 0);
        else
            ::PostMessageW(box, WM_CLOSE, 0, 0);
    }
    // The skinned notes ("SkinUI.PopupWindow..."): a note without a text is reported too.
    for (HWND note : testsupport::TopWindows()) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(note, &pid);
        wchar_t name[64] = {};
        ::GetClassNameW(note, name, 64);
        if (pid != processId || !::IsWindowVisible(note) || wcsncmp(name, L"SkinUI.PopupWindow", 18) != 0)
            continue;
        // The caption as the system keeps it (no message to the note's thread); a note that
        // closed itself meanwhile (they go after two seconds) has no text to read and is none.
        wchar_t text[8] = {};
        if (::InternalGetWindowText(note, text, 8) == 0 && ::IsWindow(note) && ::IsWindowVisible(note))
            broken = "a note without a text";
        ::PostMessageW(note, WM_CLOSE, 0, 0);
    }
    return broken;
}

// The program's main window: its frame when it has the browser's or the start page's class,
// else its first visible top-level window with a caption or a system menu (a skinned frame
// draws its own caption), without an owner, that is no dialog.
HWND FrameOf(DWORD processId)
{
    const std::vector<HWND> frames = WindowsOf(processId, kFrameClass);
    if (!frames.empty())
        return frames.front();
    for (HWND window : testsupport::TopWindows()) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (pid == processId && ::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER) &&
            wcscmp(name, L"#32770") != 0 && (::GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU)))
            return window;
    }
    return nullptr;
}

// The process's visible top-level windows (class, title), for the log of a failed run.
std::string DescribeWindows(DWORD processId)
{
    std::string text;
    for (HWND window : testsupport::TopWindows()) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        wchar_t name[64] = {}, title[128] = {};
        ::GetClassNameW(window, name, 64);
        ::GetWindowTextW(window, title, 128);
        if (pid == processId && ::IsWindowVisible(window)) {
            char line[400];
            snprintf(line, sizeof line, " [%ls \"%ls\" %08lx]", name, title, ::GetWindowLongW(window, GWL_STYLE));
            text += line;
        }
    }
    return text;
}

struct Outcome {
    std::string broken;
    double seconds = 0;
};

// One run: start, let it settle while answering boxes, check that it answers, close it.
// lingerAllowed: a process that stays on with no window left after its closing is no failure
// (and is ended here).
Outcome RunOnce(const std::wstring& program, const std::wstring& arguments, DWORD settle, DWORD closeWait = 30000,
                bool lingerAllowed = false)
{
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    ChildProcess child;
    // Wine refuses a start now and then on a loaded machine (as the batch runner knows): one more
    // try a moment later before the run counts as failed.
    bool started = child.Start(program, arguments);
    if (!started) {
        ::Sleep(1000);
        started = child.Start(program, arguments);
    }
    if (!started) {
        outcome.broken = "the program does not start, error " + std::to_string(::GetLastError());
        return outcome;
    }
    auto elapsed = [&] {
        return DWORD(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    HWND frame = nullptr;
    DWORD shown = 0;
    long code = -1;
    while (elapsed() < 40000) {
        if ((code = child.WaitForExit(0)) != -1)
            break;
        const std::string box = AnswerBoxes(child.Id());
        if (!box.empty() && outcome.broken.empty())
            outcome.broken = box;
        if (!frame && (frame = FrameOf(child.Id())) != nullptr)
            shown = elapsed();
        if (frame && elapsed() - shown > settle)
            break;
        ::Sleep(100);
    }
    if (code != -1) {
        if (DWORD(code) >= 0xC0000000u)
            outcome.broken = "crashed, exit code " + std::to_string(DWORD(code));
        else if (!frame && outcome.broken.empty())
            outcome.broken = "ended without its window, exit code " + std::to_string(code);
    } else if (!frame) {
        outcome.broken = "no window within 40 s:" + DescribeWindows(child.Id());
    } else {
        DWORD_PTR result = 0;
        // A program that answers within the bound is alive, however busy: the system's own
        // "hung" mark (no message taken for five seconds) comes on a loaded machine too.
        if (!::SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result)) {
            outcome.broken = "stopped answering";
        } else {
            HWND startPage = nullptr;
            // Whether the program went into the tray: its start page closed, and no window left.
            auto inTray = [&] {
                return startPage && !::IsWindowVisible(startPage) && DescribeWindows(child.Id()).empty();
            };
            auto waitForEnd = [&](DWORD from) {
                while ((code = child.WaitForExit(200)) == -1 && elapsed() - from < closeWait && !inTray()) {
                    const std::string box = AnswerBoxes(child.Id());
                    if (!box.empty() && outcome.broken.empty())
                        outcome.broken = box;
                    // Closing a mode's frame may lead back to the start page: that is closed too.
                    if (HWND now = FrameOf(child.Id())) {
                        if (now != frame && ClassOf(now) == kFrameClass)
                            startPage = now;
                        ::PostMessageW(now, WM_CLOSE, 0, 0);
                    }
                }
            };
            ::PostMessageW(frame, WM_CLOSE, 0, 0);
            waitForEnd(elapsed());
            // A closed start page goes into the tray, and the program stays on there, as it
            // should: it is ended as a user ends it, by the tray menu's Exit.
            const bool tray = code == -1 && inTray();
            if (tray) {
                ::PostMessageW(startPage, WM_COMMAND, kTrayExit, 0);
                startPage = nullptr;
                waitForEnd(elapsed());
            }
            if (code == -1 && !(lingerAllowed && DescribeWindows(child.Id()).empty()))
                outcome.broken = "did not end within " + std::to_string(closeWait / 1000) + " s of its closing" +
                                 (tray ? " (and the tray's Exit)" : "") + ":" + DescribeWindows(child.Id());
            else if (code != -1 && DWORD(code) >= 0xC0000000u)
                outcome.broken = "crashed while closing, exit code " + std::to_string(DWORD(code));
        }
    }
    outcome.seconds = elapsed() / 1000.0;
    return outcome;
}

// The files of the user's that a run must leave as they were.
using Snapshot = std::map<std::wstring, std::string>;

Snapshot Take(const std::wstring& folder)
{
    Snapshot files;
    for (const std::wstring& name : FilesIn(folder))
        files[name] = ReadFile(folder + L"\\" + name);
    return files;
}

std::string Compare(const Snapshot& before, const std::wstring& folder)
{
    for (const auto& file : before) {
        const std::wstring path = folder + L"\\" + file.first;
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return "removed a file of the user's";
        if (ReadFile(path) != file.second)
            return "changed a file of the user's";
    }
    return "";
}

void CopyFolder(const std::wstring& from, const std::wstring& to)
{
    ::CreateDirectoryW(to.c_str(), nullptr);
    for (const std::wstring& name : FilesIn(from))
        ::CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), FALSE);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: program_runner shows|editor|pages|combine --corpus FILE... [--seed N] [--first N] [--runs N] "
                        "[--seconds N] [--keep DIR] [--as-is] [--only N[,N...]]\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    unsigned seed = 1;
    size_t runs = 2000, first = 0;
    double seconds = 3600;
    DWORD settle = 1500, closeWait = 30000;
    bool control = false;       // pages: the runs keep the descriptions whole
    bool lingerAllowed = false; // see RunOnce
    bool asIs = false;          // editor: the corpus files are opened as they are (replaying kept failures)
    std::wstring keep = L".";
    std::set<size_t> only;      // the runs to run; empty: all
    std::vector<std::string> corpus;
    std::vector<std::wstring> corpusNames;
    for (int i = 2; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--seed" && i + 1 < argc)
            seed = unsigned(wcstoul(argv[++i], nullptr, 10));
        else if (arg == L"--first" && i + 1 < argc)
            first = size_t(wcstoull(argv[++i], nullptr, 10));
        else if (arg == L"--runs" && i + 1 < argc)
            runs = size_t(wcstoull(argv[++i], nullptr, 10));
        else if (arg == L"--seconds" && i + 1 < argc)
            seconds = _wtof(argv[++i]);
        else if (arg == L"--settle" && i + 1 < argc)
            settle = DWORD(wcstoul(argv[++i], nullptr, 10));
        else if (arg == L"--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (arg == L"--only" && i + 1 < argc)
            for (const std::wstring& number : Split(argv[++i], L','))
                only.insert(size_t(wcstoull(number.c_str(), nullptr, 10)));
        else if (arg == L"--linger-allowed")
            lingerAllowed = true;
        else if (arg == L"--control")
            control = true;
        else if (arg == L"--as-is")
            asIs = true;
        else if (arg == L"--close-wait" && i + 1 < argc)
            closeWait = DWORD(wcstoul(argv[++i], nullptr, 10));
        else if (arg == L"--corpus")
            continue;
        else {
            const std::string bytes = ReadFile(arg);
            if (!bytes.empty()) {
                corpus.push_back(bytes);
                corpusNames.push_back(arg.substr(arg.find_last_of(L"\\/") + 1));
            }
        }
    }
    if (corpus.empty() || (mode != L"shows" && mode != L"editor" && mode != L"pages" && mode != L"combine")) {
        fprintf(stderr, "no corpus or unknown mode\n");
        return 2;
    }
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const std::wstring bin = testsupport::BinDir();
    const std::wstring tools = bin + L"\\LumivoTools.exe", shows = bin + L"\\LumivoShows.exe";
    testsupport::TempFolder work;

    // The page maker's descriptions in the user's data folder, kept to be
    // put back at the end.
    const std::wstring data = GetKQDataFolder(L"Data").GetString();
    const std::vector<std::wstring> described = {data + L"\\Page\\Template", data + L"\\Page\\Scene",
                                                 data + L"\\Page\\FreeScene"};
    std::map<std::wstring, Snapshot> saved;
    if (mode == L"pages") {
        // A first run fills the user's data folder from the program's.
        RunOnce(tools, L"-page", settle);
        for (const std::wstring& folder : described)
            saved[folder] = Take(folder);
    }

    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    size_t done = 0, failures = 0, slowestRun = 0;
    double slowest = 0;
    // The combiner's list: where the browser writes it, which the editor empties once read.
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring listPath = std::wstring(temp) + L"LumivoFileList_combine_fuzz.txt";
    for (; done < runs; ++done) {
        const size_t run = first + done;
        const std::wstring folder = work.At(L"run");
        testsupport::RemoveTree(folder);
        ::CreateDirectoryW(folder.c_str(), nullptr);
        std::wstring program = tools, arguments;
        std::string list;   // combine: the list file's bytes
        if (mode == L"shows") {
            // Whole pictures, whose cache files are damaged, beside damaged ones.
            for (size_t i = 0; i < corpus.size() && i < 4; ++i)
                WriteFile(folder + L"\\whole" + std::to_wstring(i) + Extension(corpusNames[i]), corpus[i]);
            for (int i = 0; i < 6; ++i) {
                const size_t pick = random() % corpus.size();
                WriteFile(folder + L"\\damaged" + std::to_wstring(i) + Extension(corpusNames[pick]),
                          mutation::MutateAny(corpus, pick, random));
            }
            wchar_t cache[MAX_PATH] = {};
            GetKQFolder(cache, KQ_FOLDER_THUMBNAIL, false);
            std::vector<std::wstring> cached = FilesIn(cache, L"*..webp");
            for (size_t i = 0; i < cached.size() && i < 8; ++i) {
                const std::wstring path = std::wstring(cache) + L"\\" + cached[random() % cached.size()];
                const std::string bytes = ReadFile(path);
                if (!bytes.empty())
                    WriteFile(path, mutation::Mutate(bytes, random));
            }
            program = shows;
            arguments = L"\"" + folder + L"\"";
        } else if (mode == L"editor") {
            const size_t pick = run % corpus.size();
            const std::wstring file = folder + L"\\damaged" + Extension(corpusNames[pick]);
            WriteFile(file, asIs ? corpus[pick] : mutation::MutateAny(corpus, pick, random));
            arguments = L"-editor \"" + file + L"\"";
        } else if (mode == L"combine") {
            // One to six pictures, whole and damaged; now and then the list itself damaged.
            std::wstring names;
            for (int i = 1 + int(random() % 6); i > 0; --i) {
                const size_t pick = random() % corpus.size();
                const std::wstring file = folder + L"\\picture" + std::to_wstring(i) + Extension(corpusNames[pick]);
                WriteFile(file, random() % 3 ? mutation::MutateAny(corpus, pick, random) : corpus[pick]);
                names += file + L"\r\n";
            }
            list.assign("\xFF\xFE", 2);
            list.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(wchar_t));
            if (random() % 4 == 0)
                list = mutation::Mutate(list, random);
            WriteFile(listPath, list);
            arguments = L"-combine -il \"" + listPath + L"\"";
        } else {
            // One description list or description of the three, damaged; the others whole.
            for (auto& kept : saved)
                for (auto& file : kept.second)
                    WriteFile(kept.first + L"\\" + file.first, file.second);
            const std::wstring& target = described[run % described.size()];
            std::vector<std::wstring> xml;
            for (auto& file : saved[target])
                if (Extension(file.first) == L".xml")
                    xml.push_back(file.first);
            if (!xml.empty() && !control) {
                const std::wstring name = xml[random() % xml.size()];
                const std::string damaged = mutation::MutateAny({saved[target][name]}, 0, random);
                WriteFile(target + L"\\" + name, damaged);
                WriteFile(folder + L"\\" + name, damaged);
            }
            arguments = L"-page";
        }
        if (!only.empty() && !only.count(run))
            continue;
        const Snapshot before = Take(folder);
        const Outcome outcome = RunOnce(program, arguments, settle, closeWait, lingerAllowed);
        std::string broken = outcome.broken;
        if (broken.empty() && mode != L"pages")
            broken = Compare(before, folder);
        if (outcome.seconds > slowest) {
            slowest = outcome.seconds;
            slowestRun = run;
        }
        if (!broken.empty() || !only.empty()) {
            failures += !broken.empty();
            const std::wstring kept = keep + L"\\run-" + std::to_wstring(run);
            CopyFolder(folder, kept);
            if (mode == L"combine")
                WriteFile(kept + L"\\list.txt", list);
            printf("run %zu: %s\n", run, broken.empty() ? "passed" : broken.c_str());
            fflush(stdout);
        }
        // A line now and then, so that a long sweep can be followed from its log.
        if ((done + 1) % 50 == 0) {
            printf("after %zu runs: %zu failures, slowest %.1f s\n", done + 1, failures, slowest);
            fflush(stdout);
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) {
            ++done;
            break;
        }
    }
    for (auto& kept : saved)
        for (auto& file : kept.second)
            WriteFile(kept.first + L"\\" + file.first, file.second);
    ::DeleteFileW(listPath.c_str());
    printf("program %ls runs %zu failures %zu slowest %.1f s (run %zu)\n", mode.c_str(), done, failures, slowest,
           slowestRun);
    fflush(stdout);
    return failures ? 1 : 0;
}
