#pragma once
// The combine frame's commands apart from its windows: when each is enabled or checked, and
// which kind of file a save writes to a path. The commands are those of CombineFrameIds.h and
// MainFrameIds.h.
#include <windows.h>
#include <string>


// What the rules look at.
struct CombineCommandState {
    bool hasView = false;          // the view's window exists
    int layerCount = 0;            // the view's layers, the canvas included
    int currentLayer = -1;         // the view's current layer, 0 the canvas
    int currentIndex = -1;         // the model's current picture
    int pictureCount = 0;
    bool currentReal = false;      // the current picture is a picture, not a placeholder
    bool paneHoldsCurrent = false; // the image pane shows the current picture
    int opener = 4;
    float zoom = 1.0f;
    float fitZoom = 1.0f;
    bool modified = false;
    bool clipboardHasPicture = false;   // the private format, a DIB or an enhanced metafile
};

struct CombineRule {
    bool enabled = true;
    bool checked = false;
};

// The rule of a command; false for a command these rules leave alone (the panes' checks, the
// commands without an update handler).
bool CombineCommandRule(UINT id, const CombineCommandState& state, CombineRule& rule);

enum class CombineFileKind { None, Gif, Project, Picture };
// The extension of the name part (after its last backslash): the text after its last dot,
// compared without letter case. A name without a dot, or ending in one, has none.
bool HasExtension(const std::wstring& path, const wchar_t* extension);
// What a save writes to the path. In animation mode only a GIF name takes the animation (None:
// ask for one); otherwise "kqd" a project and anything else the flat picture.
CombineFileKind CombineFileKindOf(const std::wstring& path, bool animation);
