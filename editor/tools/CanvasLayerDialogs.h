#pragma once
// The dialogs of the picture view's own commands (rename, layer options, shadow, the question
// before a save writes over its file), registered with the canvas (CanvasDialogs.h).
class CDlgEditorLayerOptions;
class CPicEditView;

// Registers the dialogs below with the canvas; every program linking this library does it at
// start-up (CanvasDialogsRegistrar.cpp).
void RegisterCanvasDialogs();

// The layer options dialog's values shown on the view's current layer: opacity, size, place,
// keep aspect and angle, each left exact while the dialog's field still holds its opening value.
void PreviewLayerOptions(CPicEditView& view, const CDlgEditorLayerOptions& dialog);
