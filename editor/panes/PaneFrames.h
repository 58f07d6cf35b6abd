#pragma once
// What the shared panes see of the frames they sit in. A frame over one picture (the effect
// studio) has its side lists work on that picture as shown; elsewhere they work on the
// editor's active picture, found through the main window.
class CPicEditView;
class CWnd;
class CZVImage;

class IOnePictureFrame {
public:
    virtual ~IOnePictureFrame() = default;
    // The frame's picture view (its window may not be made yet).
    virtual CPicEditView& OnePicture() = 0;
    // An effect went into the picture: what worked on the picture before it is let go.
    virtual void EffectApplied() = 0;
    // A frame went round the picture; unframed is the picture as shown before it.
    virtual void FrameApplied(CZVImage&& unframed) = 0;
};

// A frame that takes the material list's pictures (stickers, ornaments) its own way: the editor
// as a layer of its picture in front, the effect studio as a sticker over its one picture,
// cosmetics as an ornament on its portrait. The page frames take theirs through IPageModeHost.
class IMaterialFrame {
public:
    virtual ~IMaterialFrame() = default;
    // The picture a material goes onto; null without one.
    virtual CPicEditView* MaterialPicture() = 0;
    // The material file onto that picture, the frame's tools and panes in step with it; false
    // when it was not added.
    virtual bool AddMaterial(const wchar_t* path) = 0;
};

// The one-picture frame a pane belongs to, whichever frame is the main window; for a window
// outside any frame, the main window when it is one. Null in the editor.
IOnePictureFrame* OnePictureFrameOf(CWnd* pane);
// The active picture of the editor while it is the main window; null without one.
CPicEditView* MainWindowEditView();
