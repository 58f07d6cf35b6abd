#pragma once
// Opener codes: every mode frame keeps the code of the transition that opened it. Whoever opens a
// frame with a picture writes the code into it right after opening it; the frame's close handler
// reads it to decide where its picture goes back and whether the program ends. One numbering for
// every frame: a code names both ends of its transition.
#include <cstdint>

// The mode frames of the program, as targets of a picture.
enum class ModeKind : int { Editor, Cosmet, Effect, Page, Combine, Split, Capture, Count };

enum OpenerCode : int32_t {
    kStartPageToEditor = 0,     // also the editor's value at construction
    kStartPageToEffect = 1,     // the effect studio's default
    kStartPageToCosmet = 2,     // the cosmetics default
    kStartPageToPage = 3,       // the page maker's default
    kStartPageToCombine = 4,    // the combiner's default, also for the "combine" switch without pictures
    kCaptureToSplit = 5,        // also the splitter's default: the start page comes back
    kEditorToCosmet = 6,
    kEditorToPage = 7,
    kEditorToSplit = 8,
    kCosmetToEditor = 9,
    kCosmetToPage = 10,
    kCosmetToEffect = 11,
    kEffectToEditor = 12,
    kEffectToPage = 13,
    kEffectToCosmet = 14,
    kPageToEditor = 15,
    kPageToCosmet = 16,
    kPageToEffect = 17,
    kCombineToEditor = 18,
    kCombineToCosmet = 19,
    kCombineToEffect = 20,
    kSplitToEditor = 21,
    kSplitToPage = 22,
    kSplitToCosmet = 23,
    kSplitToCombine = 24,
    // The application's openers write these when files were given on the command line; closing
    // such a frame ends the program.
    kCommandLineToEditor = 25,
    kCommandLineToEffect = 26,
    kCommandLineToCosmet = 27,
    kCommandLineToPage = 28,
    kCommandLineToCombine = 29,
    kCommandLineToSplit = 30,   // the splitter and the cropper
};

// What a frame does with its picture when it closes.
enum class HandBack { Nothing, StartPage, Target, Quit };

struct HandBackStep {
    HandBack action;
    ModeKind target;   // the frame that gets the picture, for HandBack::Target
    // Whether the target takes the closing frame's picture: the page maker, the splitter and
    // the combiner never give one back, they only bring back the frame that handed them one.
    bool givesPicture = true;
};

// The hand-back of a frame of kind self opened with code. A code that names a transition into
// another kind of frame, or no transition at all, hands nothing back.
HandBackStep HandBackOf(ModeKind self, int32_t code);
// The code written into a frame of kind to when a frame of kind from hands it a picture; -1 for
// a pair with no transition.
int32_t HandOverCode(ModeKind from, ModeKind to);
