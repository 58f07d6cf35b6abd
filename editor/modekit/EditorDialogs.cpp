/*
 * The base EditorDialogs answers NotAvailable for every operation and false for every kind, so a
 * set that overrides nothing leaves all dialog items disabled. StandardEditorDialogs overrides
 * each operation and takes its availability from three group functions. Dialogs() hands out
 * whichever set is installed and otherwise a standard set. SetEditorDialogs swaps the installed
 * pointer and returns the previous one, so a test can put it back afterwards.
 */
#include "AppFrame.h"
#include "EditorDialogs.h"

EditorDialogs::~EditorDialogs() = default;

bool EditorDialogs::IsAvailable(EditorDialog) const { return false; }
DialogResult EditorDialogs::CanvasSize(CWnd*, CanvasSizeRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::Grid(CWnd*, GridRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::NewBackground(CWnd*, NewBackgroundRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::ExportLayer(CWnd*, ExportLayerRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::LayerOptions(CPicEditView&, LayerOptionsRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::LayerRotate(CPicEditView&, LayerRotateRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::RenameLayer(CWnd*, RenameLayerRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::Effect(CPicEditView&, EffectRecord&) { return DialogResult::NotAvailable; }
DialogResult EditorDialogs::TextSheet(CPicEditView&, TextSheetRecord&) { return DialogResult::NotAvailable; }

bool StandardEditorDialogs::IsAvailable(EditorDialog kind) const
{
    // A kind is available when any group claims it; the canvas, effect and text groups each list
    // different kinds.
    return CanvasDialogAvailable(kind) || EffectDialogAvailable(kind) || TextDialogAvailable(kind);
}

namespace {
EditorDialogs* installedDialogs = nullptr;
}

EditorDialogs& Dialogs()
{
    // Built on the first call and used whenever no other set is installed.
    static StandardEditorDialogs standard;
    return installedDialogs ? *installedDialogs : standard;
}

EditorDialogs* SetEditorDialogs(EditorDialogs* dialogs)
{
    EditorDialogs* before = installedDialogs;
    // Only the pointer is stored and nothing deletes it, so the caller must keep the set alive
    // while it is installed.
    installedDialogs = dialogs;
    return before;
}
