#include "OpenerCodes.h"

namespace {

enum class Origin { StartPage, CommandLine, Frame };

struct Transition {
    int32_t code;
    Origin origin;
    ModeKind from;   // for Origin::Frame
    ModeKind to;
};

const ModeKind kNone = ModeKind::Count;

bool KeepsWhatItIsHanded(ModeKind kind)
{
    return kind == ModeKind::Page || kind == ModeKind::Split || kind == ModeKind::Combine;
}

const Transition kTransitions[] = {
    {kStartPageToEditor, Origin::StartPage, kNone, ModeKind::Editor},
    {kStartPageToEffect, Origin::StartPage, kNone, ModeKind::Effect},
    {kStartPageToCosmet, Origin::StartPage, kNone, ModeKind::Cosmet},
    {kStartPageToPage, Origin::StartPage, kNone, ModeKind::Page},
    {kStartPageToCombine, Origin::StartPage, kNone, ModeKind::Combine},
    // The capture closes once it has handed its picture on: the start page comes back instead.
    {kCaptureToSplit, Origin::StartPage, ModeKind::Capture, ModeKind::Split},
    {kEditorToCosmet, Origin::Frame, ModeKind::Editor, ModeKind::Cosmet},
    {kEditorToPage, Origin::Frame, ModeKind::Editor, ModeKind::Page},
    {kEditorToSplit, Origin::Frame, ModeKind::Editor, ModeKind::Split},
    {kCosmetToEditor, Origin::Frame, ModeKind::Cosmet, ModeKind::Editor},
    {kCosmetToPage, Origin::Frame, ModeKind::Cosmet, ModeKind::Page},
    {kCosmetToEffect, Origin::Frame, ModeKind::Cosmet, ModeKind::Effect},
    {kEffectToEditor, Origin::Frame, ModeKind::Effect, ModeKind::Editor},
    {kEffectToPage, Origin::Frame, ModeKind::Effect, ModeKind::Page},
    {kEffectToCosmet, Origin::Frame, ModeKind::Effect, ModeKind::Cosmet},
    {kPageToEditor, Origin::Frame, ModeKind::Page, ModeKind::Editor},
    {kPageToCosmet, Origin::Frame, ModeKind::Page, ModeKind::Cosmet},
    {kPageToEffect, Origin::Frame, ModeKind::Page, ModeKind::Effect},
    {kCombineToEditor, Origin::Frame, ModeKind::Combine, ModeKind::Editor},
    {kCombineToCosmet, Origin::Frame, ModeKind::Combine, ModeKind::Cosmet},
    {kCombineToEffect, Origin::Frame, ModeKind::Combine, ModeKind::Effect},
    {kSplitToEditor, Origin::Frame, ModeKind::Split, ModeKind::Editor},
    {kSplitToPage, Origin::Frame, ModeKind::Split, ModeKind::Page},
    {kSplitToCosmet, Origin::Frame, ModeKind::Split, ModeKind::Cosmet},
    {kSplitToCombine, Origin::Frame, ModeKind::Split, ModeKind::Combine},
    {kCommandLineToEditor, Origin::CommandLine, kNone, ModeKind::Editor},
    {kCommandLineToEffect, Origin::CommandLine, kNone, ModeKind::Effect},
    {kCommandLineToCosmet, Origin::CommandLine, kNone, ModeKind::Cosmet},
    {kCommandLineToPage, Origin::CommandLine, kNone, ModeKind::Page},
    {kCommandLineToCombine, Origin::CommandLine, kNone, ModeKind::Combine},
    {kCommandLineToSplit, Origin::CommandLine, kNone, ModeKind::Split},
};

} // namespace

HandBackStep HandBackOf(ModeKind self, int32_t code)
{
    for (const Transition& t : kTransitions) {
        if (t.code != code)
            continue;
        if (t.to != self)
            break;
        switch (t.origin) {
        case Origin::StartPage: return {HandBack::StartPage, kNone};
        case Origin::CommandLine: return {HandBack::Quit, kNone};
        case Origin::Frame:
            // The page maker, the splitter and the combiner make something else of what they
            // were handed: closing, they only bring the giver back.
            return {HandBack::Target, t.from, !KeepsWhatItIsHanded(t.to)};
        }
    }
    return {HandBack::Nothing, kNone};
}

int32_t HandOverCode(ModeKind from, ModeKind to)
{
    for (const Transition& t : kTransitions)
        if (t.from == from && t.to == to)
            return t.code;
    return -1;
}
