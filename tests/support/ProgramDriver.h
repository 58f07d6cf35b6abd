#pragma once
// Drives our programs from outside, as a user would, in processes of their own: waits bounded by
// a time, the windows of a process found by their titles, classes and control ids, message boxes
// answered, Save As answered through the file dialog, the screen and saved pictures read back.
// Pictures are read with GDI+, started on first use.
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

const DWORD kProgramTimeout = 30000;

// Looks again every 50 ms until done() holds; false when the time ran out first.
bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = kProgramTimeout);

// True once the window's thread has taken a message sent to it: what it was doing when asked (a
// sent command, the rest of a handler after a box was answered) is done and it is back at its
// message loop. Messages posted before may still wait: send what must be done first.
bool WaitForThreadOf(HWND window, DWORD milliseconds = kProgramTimeout);
// True once the threads of the window and of its descendants answer and none of those windows has
// anything left to paint.
bool WaitForPainted(HWND window, DWORD milliseconds = kProgramTimeout);
// The same for every visible top-level window on the screen but this process's: the screen shows
// what the programs were last given.
bool WaitForScreenPainted(DWORD milliseconds = kProgramTimeout);

// The step times that the programs started while it lives write (the file LUMIVO_OPEN_TIMES names;
// a line "thread step number start end" for each step done, written at once): a test waits for a
// step of the program, such as a pass of pictures shown or a paint, with them.
class StepTimes {
public:
    StepTimes();
    ~StepTimes();
    StepTimes(const StepTimes&) = delete;
    StepTimes& operator=(const StepTimes&) = delete;

    // The lines written so far, as a mark for the waits that look past it.
    size_t Count() const;
    // Waits for a line of the step past the first `after` lines whose number is at least
    // `atLeast`; true once it is there, with its place in `at`.
    bool WaitFor(const std::string& step, size_t after, int atLeast = -1, DWORD milliseconds = kProgramTimeout,
                 size_t* at = nullptr) const;
    // The steps past the first `after` lines, with their numbers, for a failure's message.
    std::string Since(size_t after) const;

private:
    struct Line {
        std::string step;
        int number;
    };
    std::vector<Line> Read() const;
    std::wstring m_path, m_before;
    bool m_hadBefore = false;
};

// The window's text; for another process's control too (asked with WM_GETTEXT, bounded).
std::wstring WindowText(HWND window);
// The process's visible top-level window with the title (or whose title begins with it), or null.
HWND FindTitledWindowOf(DWORD processId, const std::wstring& title, bool prefix = false);
HWND WaitForTitledWindow(DWORD processId, const std::wstring& title, DWORD milliseconds = kProgramTimeout,
                         bool prefix = false);
// A visible top-level window of a program other than this one and `notProcess` whose title holds
// the text (a program another one started, whose id the test does not have), or null.
HWND FindOtherProgramsWindow(const std::wstring& text, DWORD notProcess);
HWND WaitForOtherProgramsWindow(const std::wstring& text, DWORD notProcess, DWORD milliseconds = kProgramTimeout);
// The window of the window's thread that holds the keys (another process's too), or null.
HWND KeysOf(HWND window);
// The process's first visible top-level window that the test takes (given the window and its
// class), or null.
HWND FirstWindowOf(DWORD processId, const std::function<bool(HWND, const wchar_t*)>& takes);
// The process's first visible dialog window (#32770), file dialogs included, or null.
HWND FindDialogOf(DWORD processId);
// The process's visible dialog that is no file dialog (a message box, a note), with the texts of
// its controls, '|' after each; null when there is none.
HWND FindMessageBoxOf(DWORD processId, std::wstring* texts = nullptr);
// Waits for the process's next message box, keeps its texts and presses the button; true once
// the box is gone.
bool AnswerMessageBox(DWORD processId, int button, std::wstring* texts = nullptr, DWORD milliseconds = kProgramTimeout);
// The descendant of the window with the control id whose grandparent has the other id (0: any).
HWND FindDescendant(HWND root, int id, int grandparentId = 0);
// The frame's visible list with the id in its left half (a mode's method or layout list), or null.
HWND FindLeftList(HWND frame, int id);
// A visible descendant of the window that reads the text, or null.
HWND FindShownText(HWND root, const std::wstring& text);
// The titles of the picture windows of the process's editor frame (the top-level window with an
// MDI client), sorted; empty while it has none.
std::vector<std::wstring> PictureTitles(DWORD processId, HWND* editorOut = nullptr);
// The frame's Save As (32923, every frame of the editor program), answered with the path; true
// once the file is there and the dialog gone.
bool SaveAsThroughDialog(DWORD processId, HWND frame, const std::wstring& path);
// The split frame's export (32901): the dialog filled in with the folder and the file type's row,
// the folder not opened afterwards, and confirmed; whenOpen runs while it shows. True once it is
// gone.
bool ExportSplitPieces(DWORD processId, HWND frame, const std::wstring& folder, int typeRow,
                       const std::function<void()>& whenOpen = nullptr);
// Clicks the button of the window's descendants with the id, as the button itself tells its
// parent; false when there is none.
bool ClickDescendantButton(HWND root, int id);
// Ctrl with the letter, typed on the keyboard into the window, once it is in front and its thread
// has taken its activation; false (nothing typed) when it never came to the front.
bool TypeControlKey(HWND window, WORD key);
// A click of the left button at a point of a window, posted as the mouse gives it.
void PostClick(HWND window, int x, int y);

// The names of the files of a folder that end in the extension, sorted.
std::vector<std::wstring> FilesOf(const std::wstring& folder, const wchar_t* extension);

// build\out\<sub>, made when missing, for what a person looks at after a run.
std::wstring OutFolder(const std::wstring& sub);
// The whole screen as a PNG.
bool SaveScreen(const std::wstring& path);
// Has the window's thread paint what the window and its children have waiting to be painted,
// and returns once it did: a picture of the screen taken next shows them as they are now.
void PaintNow(HWND window);

// A picture as rows of BGRA bytes.
struct Pixels {
    int width = 0, height = 0;
    std::vector<BYTE> bgra;
    BYTE At(int x, int y, int channel) const { return bgra[(size_t(y) * width + x) * 4 + channel]; }
    COLORREF Colour(int x, int y) const { return RGB(At(x, y, 2), At(x, y, 1), At(x, y, 0)); }
};
// A picture file decoded by the system (GDI+); the first frame of an animation.
bool ReadPixels(const std::wstring& path, Pixels& pixels);
// The screen's pixels over a rectangle of the screen.
Pixels ReadScreen(const RECT& area);
// The screen's pixels over the window's client area.
Pixels ReadClientArea(HWND window);
// Waits until the window's client area shows other pixels than before: the window drew what a
// message it was sent asked of it. False when it still shows them when the time is up.
bool WaitForRedrawn(HWND window, const Pixels& before, DWORD milliseconds = kProgramTimeout);
// Paints the window's client area, pixel by pixel, in the colours the function gives.
void PaintPixels(HWND window, HDC dc, COLORREF (*colour)(int x, int y));
// The frames of an animation file; 0 when it cannot be read.
unsigned FrameCount(const std::wstring& path);

// Ends every running program of the folder (build\bin: the programs under test), this process
// excepted, and waits for each to go; the number ended. For what a test started through another
// program, which it holds no handle of.
int EndProgramsOf(const std::wstring& folder);

} // namespace testsupport
