#pragma once
// What the editor's application object holds for the whole program. Until that object exists
// the one instance lives here; it will own this record.
#include <windows.h>
#include "ShapeLibrary.h"
#include "StringW.h"
#include "WordArtInfo.h"

// The font height of the first text of a style never edited: 36 points at 96 dpi.
constexpr LONG kFirstTextFontHeight = -48;

struct EditorAppState {
    ShapeLibrary shapeLibrary;   // filled once at start-up by LoadShapeLibrary
    // The editor's private picture format on the clipboard, "RCF_ZVIMAGE"; 0 until registered.
    UINT imageClipboardFormat = 0;
    // The folder the file dialogs open in.
    CStringW currentFolder;
    // The settings a new text layer starts with; the text tools keep the last edited ones here.
    CWordArtInfo defaultWordArt;
};

EditorAppState& GetEditorAppState();

// The shared text style while an existing text layer is edited: it takes the layer's style for
// the text sheet and is given back after it. Cancel gives back the style as it was; after OK it
// keeps what the sheet changed (colours, effect, font) for the next new text, but not the size
// the layer's frame gave it: a new text starts from the style's own size unless the sheet set
// another.
class CTextLayerStyleEdit {
public:
    explicit CTextLayerStyleEdit(const CWordArtInfo& layerStyle);
    void End(bool accepted);

private:
    CWordArtInfo m_before;
    LONG m_layerHeight;
};
