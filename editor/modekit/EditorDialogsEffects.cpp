// The standard effect dialogs of the editor frame.
#include "AppFrame.h"
#include "DlgEditorEffectBlinds.h"
#include "DlgEditorEffectLensFlare.h"
#include "DlgEditorEffectOneOption.h"
#include "DlgEditorEffectProcessing.h"
#include "DlgEditorEffectSelectiveFocus.h"
#include "DlgEditorEffectSupernova.h"
#include "DlgEditorEffectTransparentColor.h"
#include "DlgEditorEffectTwoOption.h"
#include "DlgEditorRotate.h"
#include "DlgEditorThreshold.h"
#include "EditorDialogs.h"

// Every Effect… kind and RotatePicture count as effect dialogs; canvas and text kinds answer false
// here.
bool StandardEditorDialogs::EffectDialogAvailable(EditorDialog kind)
{
    switch (kind) {
    case EditorDialog::EffectOneOption:
    case EditorDialog::EffectTwoOption:
    case EditorDialog::EffectProcessing:
    case EditorDialog::EffectBlinds:
    case EditorDialog::EffectLensFlare:
    case EditorDialog::EffectSupernova:
    case EditorDialog::EffectSelectiveFocus:
    case EditorDialog::EffectThreshold:
    case EditorDialog::EffectTransparentColor:
    case EditorDialog::RotatePicture:
        return true;
    default:
        return false;
    }
}

EffectRecord MakeEffectRecord(EditorDialog kind, int index, int value1, int value2)
{
    EffectRecord record;
    record.kind = kind;
    // Only the options of the given kind are filled. For example, (EffectTwoOption, 3, 10, 20)
    // gives twoOption {effectIndex 3, firstValue 10, secondValue 20}, and every other record keeps
    // its defaults.
    switch (kind) {
    case EditorDialog::EffectOneOption:
        record.oneOption.effectIndex = index;
        record.oneOption.value = value1;
        break;
    case EditorDialog::EffectTwoOption:
        record.twoOption.effectIndex = index;
        record.twoOption.firstValue = value1;
        record.twoOption.secondValue = value2;
        break;
    case EditorDialog::EffectProcessing:
        record.processing.effectIndex = index;
        // For processing, value1 is the automatic flag, where 1 means no Ok button and the dialog
        // closes when done; value2 is ignored.
        record.processing.autoClose = value1;
        break;
    case EditorDialog::RotatePicture:
        // The rotation ignores index and takes its angle in degrees from value1.
        record.rotate.angle = value1;
        break;
    default:
        // Blinds, lens flare, supernova, selective focus, threshold and transparent colour take
        // nothing from the short form.
        break;
    }
    return record;
}

namespace {

// The options are copied into the dialog and never copied back, so for these kinds the caller's
// record stays as it was whatever the answer.
template <class Dialog, class Options>
DialogResult RunEffectDialog(const Options& options)
{
    Dialog dialog;
    dialog.m_options = options;
    return DialogResultOf(dialog.DoModal());
}

} // namespace

// The dialogs find the view through the frame that is the application's main window; `view`
// is that frame's active view.
DialogResult StandardEditorDialogs::Effect(CPicEditView& view, EffectRecord& record)
{
    switch (record.kind) {
    case EditorDialog::EffectOneOption:
        return RunEffectDialog<CDlgEditorEffectOneOption>(record.oneOption);
    case EditorDialog::EffectTwoOption:
        return RunEffectDialog<CDlgEditorEffectTwoOption>(record.twoOption);
    case EditorDialog::EffectProcessing:
        return RunEffectDialog<CDlgEditorEffectProcessing>(record.processing);
    case EditorDialog::EffectBlinds:
        return RunEffectDialog<CDlgEditorEffectBlinds>(record.blinds);
    case EditorDialog::EffectLensFlare:
        return RunEffectDialog<CDlgEditorEffectLensFlare>(record.lensFlare);
    case EditorDialog::EffectSupernova:
        return RunEffectDialog<CDlgEditorEffectSupernova>(record.supernova);
    case EditorDialog::EffectSelectiveFocus:
        return RunEffectDialog<CDlgEditorEffectSelectiveFocus>(record.selectiveFocus);
    // The threshold and transparent colour dialogs read nothing from the record.
    case EditorDialog::EffectThreshold: {
        CDlgEditorThreshold dialog;
        return DialogResultOf(dialog.DoModal());
    }
    case EditorDialog::EffectTransparentColor: {
        CDlgEditorEffectTransparentColor dialog;
        return DialogResultOf(dialog.DoModal());
    }
    case EditorDialog::RotatePicture: {
        // The canvas follows the turned picture's size.
        CDlgEditorRotate dialog;
        // Refit is switched on so the canvas follows the turned picture's size.
        dialog.m_bRefit = 1;
        dialog.m_options = record.rotate;
        const DialogResult result = DialogResultOf(dialog.DoModal());
        // The setting is copied back on Cancel too; RotateWithDialog keeps it only when the result
        // is Ok.
        record.rotate = dialog.m_options;
        return result;
    }
    default:
        // Any kind outside the effect group reaches the base class, which answers NotAvailable.
        return EditorDialogs::Effect(view, record);
    }
}
