#pragma once
// The combine frame's commands apart from its windows: their ids, when each is enabled or
// checked, and which kind of file a save writes to a path.
#include <windows.h>
#include <string>

namespace combinecmd {
constexpr UINT CaptionMenu = 33222;
constexpr UINT CaptionSkin = 334;
constexpr UINT ToEditor = 33003;
constexpr UINT ToCosmet = 32999;
constexpr UINT ToEffect = 32775;
constexpr UINT AddPicture = 33104;
constexpr UINT Save = 32901;
constexpr UINT SaveAs = 32923;
constexpr UINT Print = 33219;
constexpr UINT StatusPrint = 32965;
constexpr UINT Email = 33218;
constexpr UINT StatusEmail = 32969;
constexpr UINT StatusCopy = 32966;
constexpr UINT Cut = 31008;
constexpr UINT Copy = 31009;
constexpr UINT Paste = 31010;
constexpr UINT FlipHorizontal = 31014;
constexpr UINT FlipVertical = 31013;
constexpr UINT Rotate = 31015;
constexpr UINT ZoomIn = 31011;
constexpr UINT ZoomOut = 31012;
constexpr UINT ZoomPane = 32958;
constexpr UINT ZoomSlider = 32959;
constexpr UINT ZoomFit = 33189;
constexpr UINT ShowPictureList = 33134;
constexpr UINT ShowImagePane = 33135;
constexpr UINT Background = 33138;
constexpr UINT BackgroundOpen = 33137;
constexpr UINT BackgroundColour = 33045;
constexpr UINT BackgroundTransparent = 33046;
constexpr UINT Delete = 32857;
} // namespace combinecmd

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
