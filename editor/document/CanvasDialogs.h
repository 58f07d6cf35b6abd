#pragma once
// The dialogs that the picture view's own commands open: the layer menu's rename and options,
// the layer shadow, the question before a save writes over the view's file, and where the
// shapes go as a page. They live with
// the other editing dialogs, above the canvas, whose library registers them here for every
// program that links it; without them these commands change nothing and a save goes ahead.
class CPicEditView;

// Where the shapes of a picture go as a page.
struct ShapePageChoice {
    int target = 0;          // 0 a scene page, 1 a template page
    bool alpha = false;      // with the alpha channel
    bool openPages = false;  // the page maker opens the page afterwards
};

struct CanvasDialogs {
    void (*renameLayer)(CPicEditView& view) = nullptr;
    void (*layerOptions)(CPicEditView& view) = nullptr;
    void (*layerShadow)(CPicEditView& view) = nullptr;
    // False when the user cancels the save; stampName writes a time-stamped copy beside the file
    // instead, dontAsk stops the question for the view.
    bool (*confirmOverwrite)(CPicEditView& view, bool& stampName, bool& dontAsk) = nullptr;
    // False when the user cancels.
    bool (*shapesToPage)(CPicEditView& view, ShapePageChoice& choice) = nullptr;
};

void SetCanvasDialogs(const CanvasDialogs& dialogs);
const CanvasDialogs& GetCanvasDialogs();
