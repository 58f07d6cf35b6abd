#pragma once
// Helpers shared by the test programs.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The program folder of the build (build/bin), where the programs, DLLs and Data\ are.
std::wstring BinDir();

// Removes the folder with everything in it, read-only files included; true when it is gone.
// Links to other folders are removed (RemoveFolderLink), never followed.
bool RemoveTree(const std::wstring& folder);

// A symbolic link at link to target (a folder; relative to the link's folder when relative), as a
// user makes one on the disk: under Wine a link of the Linux side, which Wine shows as a junction.
// False where none can be made.
bool MakeFolderLink(const std::wstring& link, const std::wstring& target);
// The same for a file: under Wine the link shows as the file it leads to.
bool MakeFileLink(const std::wstring& link, const std::wstring& target);
// Removes the link itself, never what it leads to (Wine's own calls would reach the target).
bool RemoveFolderLink(const std::wstring& link);

// A fresh folder of its own in the temporary folder, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Root() const { return m_root; }
    std::wstring At(const std::wstring& relative) const { return m_root + L"\\" + relative; }
    // Names in the folder (or in a folder below it), files and folders, without "." and "..".
    std::vector<std::wstring> List(const std::wstring& relative = L"") const;

    // Whole files, written and read with the system's calls only (not with the code under test).
    static bool Put(const std::wstring& path, const std::string& bytes);
    // "<missing>" when the file cannot be read.
    static std::string Get(const std::wstring& path);

private:
    std::wstring m_root;
};

// A child process started with CreateProcessW; closed and, if still running, ended on destruction.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // With captureOutput the child's standard output and error go to a pipe that ReadOutput
    // empties.
    bool Start(const std::wstring& program, const std::wstring& arguments = L"", bool captureOutput = false);
    // The command line exactly as given: the program's quoted path is not put in front.
    bool StartCommandLine(const std::wstring& program, const std::wstring& commandLine, bool captureOutput = false);
    // What the child wrote, read until it closed its end of the pipe (it ended) or the time was
    // up. A child still writing or running at that time is ended (exit code kEndedByTest) and
    // EndedByTest() holds.
    std::string ReadOutput(DWORD milliseconds);
    bool EndedByTest() const { return m_endedByTest; }
    // The system's error of a start that failed, 0 after one that succeeded.
    DWORD StartError() const { return m_startError; }
    // The exit code, or -1 when the process did not end within the time.
    long WaitForExit(DWORD milliseconds);
    // The first visible top-level window of this process with the class, waiting up to the time.
    HWND WaitForWindow(const wchar_t* className, DWORD milliseconds) const;
    DWORD Id() const { return m_info.dwProcessId; }

    static constexpr UINT kEndedByTest = 0xDEAD;

private:
    PROCESS_INFORMATION m_info = {};
    HANDLE m_output = nullptr; // our end of the capture pipe
    bool m_endedByTest = false;
    DWORD m_startError = 0;
};

// The walks that Windows calls back for, written once with the calling convention its callbacks
// have (a lambda's default one is right for 64-bit programs only): every descendant of the window,
// parents before their children, the top-level windows of a thread, and all top-level windows.
std::vector<HWND> ChildWindows(HWND parent);
std::vector<HWND> ThreadWindows(DWORD threadId);
std::vector<HWND> TopWindows();
// The first of them that the test takes, or null.
HWND FindChildWindow(HWND parent, const std::function<bool(HWND)>& takes);
HWND FindThreadWindow(DWORD threadId, const std::function<bool(HWND)>& takes);

// A timer of this thread without a window (SetTimer(nullptr, ...)) that calls `tick` with the
// arguments a timer procedure gets, from a procedure of the convention Windows expects; `tick`
// may kill it with KillTimer(nullptr, id). The timer's id, 0 when none could be made.
using TimerTick = void (*)(HWND, UINT, UINT_PTR id, DWORD);
UINT_PTR SetThreadTimer(UINT milliseconds, TimerTick tick);

// The tip windows of this thread, and those of them on the screen.
std::vector<HWND> ThreadTips();
std::vector<HWND> ShownThreadTips();
// Every tip of this thread comes after `milliseconds` of rest on its tool.
void SetTipDelays(UINT milliseconds);

// Whole files as bytes, with the system's calls only: empty when the file cannot be read; false
// when it cannot be written.
std::vector<BYTE> ReadBytes(const std::wstring& path);
bool WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes);

// Puts an EXIF block right after the start marker of a JPEG file: the orientation (none when 0)
// and the date-time text "YYYY:MM:DD hh:mm:ss" (none when null). False when the file cannot be
// read or written.
bool AddExif(const std::wstring& path, int orientation, const char* dateTime);

// A little-endian EXIF block (the part after "Exif\0\0") as cameras and picture tools write one:
// IFD0 with the orientation, the picture's width and height (ImageWidth, ImageLength) and the link
// to the EXIF directory, which states them again (PixelXDimension, PixelYDimension). The sides
// are stored in the TIFF number type given: 3 SHORT, 4 LONG, 8 SSHORT, 9 SLONG.
std::vector<BYTE> ExifBlockWithSides(int orientation, long width, long height, WORD sideType = 3);
// Puts an EXIF block right after the start marker of a JPEG file.
bool AddExifBlock(const std::wstring& path, const std::vector<BYTE>& block);
// The EXIF block of a JPEG file's bytes; empty when it has none.
std::vector<BYTE> ExifBlockOf(const std::vector<BYTE>& jpeg);
// The sides a block states, read as stored whatever their number type; -1 where an entry is
// missing.
struct ExifSides {
    long imageWidth = -1, imageLength = -1, pixelX = -1, pixelY = -1;
};
ExifSides ExifSidesOf(const std::vector<BYTE>& block);

// The size of the picture on the clipboard (its CF_DIB, the height as a positive number); {0, 0}
// when there is none or the clipboard cannot be opened.
SIZE ClipboardPictureSize();

// The handles open in this process, counted by asking each possible value (Wine counts none in
// GetProcessHandleCount).
int CountOpenHandles();

// The shown child controls of the window that are not whole inside its client area (across it
// only, for a window that scrolls its controls up and down, when heightToo is false), or lie over
// another (group boxes may hold others), each told as "control ID at LEFT,TOP-RIGHT,BOTTOM ...";
// empty when every control shows whole.
std::vector<std::string> ControlsNotWhole(HWND host, bool heightToo = true);

} // namespace testsupport
