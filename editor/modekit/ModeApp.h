#pragma once
// IModeApp: the application as the mode frames see it, the one way a frame reaches the program
// around it (the application object implements it). It gives the open frames as targets for
// pictures, runs the one route of a hand-over, asks about every frame's unsaved work, holds
// the start page and the folder the Open dialogs start in, and keeps the screen capture's
// settings and frame.
#include <string>
#include <vector>
#include "ModeTarget.h"
#include "StringW.h"

class CBCGPFrameWnd;
class CWnd;

class IModeApp {
public:
    virtual ~IModeApp() = default;
    // The open frame of a mode as a target for pictures; null while it is closed (and for the
    // modes not part of this build).
    virtual IModeTarget* GetModeTarget(ModeKind kind) = 0;
    // The frame of kind to opened for a hand-over from a frame of kind from, with the
    // transition's code written; null when the target refused or did not open (the giver is
    // shown again). The pieces' route; a picture goes by HandOver.
    virtual IModeTarget* OpenForHandOver(ModeKind from, ModeKind to, CWnd* giver) = 0;
    // The one route of a picture (null: none) from a frame of kind from to the frame of kind to:
    // opened as OpenForHandOver opens it, the target takes the picture, as its giver's when the
    // code written goes back to it, else as new work; a giver whose picture nothing took comes
    // back in front. True when the target took it.
    virtual bool HandOver(ModeKind from, ModeKind to, CWnd* giver, const CZVImage* picture) = 0;
    // While a hand-over asks its target to agree (AcceptHandOver): whether a picture comes, by
    // HandOver, rather than pieces, by OpenForHandOver alone.
    virtual bool HandOverBringsPicture() const = 0;
    // Whether the frame of kind has handed its picture to an open frame that gives it back.
    virtual bool WaitsForPicture(ModeKind kind) = 0;
    // Asks about the unsaved work of every open frame but except; false when the user kept
    // something.
    virtual bool AskAboutUnsavedWork(const CWnd* except) = 0;
    // The one frame that answers the end of the session for the whole program.
    virtual CWnd* SessionAsker() const = 0;
    // The start page (null in a program without one); its window may be gone.
    virtual CBCGPFrameWnd* StartPage() const = 0;
    // The start page shown again, drawn and on top; nothing once its window is gone.
    virtual void BringBackStartPage() = 0;
    // The folder the Open dialogs start in, the last one a picture was chosen from.
    virtual CString& PictureFolder() = 0;
    // The start page's background in the skin in effect, once a frame changed the skin.
    virtual void RefreshStartPageSkin() = 0;
    // The program's icon for a frame's caption; null before it was loaded.
    virtual HICON AppIcon() const = 0;
    // A frame of kind closed: the application forgets it (when it is the one it holds).
    virtual void FrameClosed(ModeKind kind, CWnd* frame) = 0;
    // The pictures the command line named, handed once (see CLumivoToolsApp).
    virtual std::vector<std::wstring> TakeCommandLineFiles() = 0;
    // How many pictures the command line named that no frame has taken yet.
    virtual int CommandLineFileCount() const = 0;
    // A short note beside the cursor that goes by itself.
    virtual void ShowNotifyAtCursor(const wchar_t* text) = 0;
    // The height of the interface's font, for the panes' tool bars.
    virtual int UiFontHeight() const = 0;
    // The sample picture the effect lists preview on while no picture is open.
    virtual const CZVImage& SampleImage() const = 0;

    // ---- the screen capture ----
    // The capture that runs (its frame), or null; FrameClosed with kind Capture forgets it.
    virtual CWnd* RunningCapture() const = 0;
    // The folder captures are saved in, and whether completing one saves it there unasked (else
    // through the save dialog).
    virtual CString CaptureFolder() const = 0;
    virtual bool CaptureAutoSave() const = 0;
    // The start page's capture hot keys registered, or freed while a capture runs; nothing once
    // its window is gone.
    virtual void SetCaptureHotKeys(bool on) = 0;
    // Whether the start page was on screen when a capture hid it (false once its window is gone).
    virtual bool StartPageShownBeforeCapture() const = 0;
};

// The application's, or null in a program whose application is none.
IModeApp* GetModeApp();
