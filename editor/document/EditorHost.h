#pragma once
// IEditorHost: what the picture edit view needs from the editor frame that hosts it. The editor
// frame registers itself while it exists; without a host the view keeps its own defaults (no
// fixed crop size, no status texts, default shape settings, no brush file).
#include <windows.h>
#include "AppFrame.h"
#include "EditTool.h"
#include "ShapeSettings.h"

// Status-bar elements of the editor frame.
const UINT ID_STATUS_POSITION = 32963;
const UINT ID_STATUS_RECT = 32964;
// Posted to the colour target with lParam = the shape's outline colour.
const UINT WM_EDITOR_SHAPE_COLOUR = 0x8001;

// The editor frame's current tool and the settings its paint tools draw with.
struct EditorToolState {
    EditTool tool = EditTool::None;
    float cropAspect = 0;   // height / width of the crop tool, 0 when free
    int penSize = 50;       // the pen option dialog's size, for the brush tools
    // The brush, the pen and the eraser paint with records of their own, which the frame keeps
    // (brushType 0 for the other tools): what the view takes when it is activated.
    int brushType = 0;
    int brushSize = 0, stampIndex = 0, opacity = 255, autoStep = 1, step = 0;
    // The colours the user picked, which every picture paints with; CLR_INVALID: none picked yet,
    // the view keeps its own.
    COLORREF paintColour = CLR_INVALID, secondColour = CLR_INVALID;
};

class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    // The crop options: the fixed size in picture pixels (-1 each when free), and the fields
    // that show the size being dragged.
    virtual int GetFixedCropWidth() = 0;
    virtual int GetFixedCropHeight() = 0;
    virtual void SetCropFields(int width, int height) = 0;
    virtual void SetStatusText(UINT element, const wchar_t* text) = 0;
    virtual void RefreshLayerList() = 0;
    virtual ShapeSettings GetShapeSettings() = 0;
    virtual void SetShapeSettings(const ShapeSettings& settings) = 0;
    // The line tool's pen: width, dash, line ends and alpha; a default line without settings.
    virtual ShapeSettings GetLineSettings() { return DefaultLineSettings(); }
    virtual void SetShapeSize(int width, int height) = 0;
    virtual void SelectDefaultTool() = 0;
    virtual void ShowShapeOptions() = 0;
    // The current layer is no shape the options could change (a text, a picture, a locked
    // shape): shape options on show stay where they are, greyed, until a shape or the Shape
    // tool takes them again.
    virtual void ShapeOptionsDoNotApply() {}
    virtual CStringW GetBrushFile() = 0;
    virtual HWND GetColourTarget() = 0;
    // The editor frame's tool settings that an activated picture window takes over; false
    // when the host keeps none.
    virtual bool GetToolState(EditorToolState& state) { (void)state; return false; }
    // A picture window came to the front (or its picture was opened in it).
    virtual void OnPictureActivated() {}
    // The active picture shows another current layer, or a step changed what it shows.
    virtual void OnCurrentLayerShown() {}
    // A picture window is going; when it was the last, the host shows no picture any more.
    virtual void OnPictureClosed() {}
    // Opens (or raises) the page maker with the page template written at the path.
    virtual void OpenPageMaker(const wchar_t* templatePath) { (void)templatePath; }
    // Runs the text sheet over the active picture (false: on its current text layer); true when
    // it was accepted.
    virtual bool RunTextSheet(bool newText) { (void)newText; return false; }
};

// The registered host, or null.
IEditorHost* GetEditorHost();
void SetEditorHost(IEditorHost* host);
