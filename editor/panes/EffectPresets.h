#pragma once
// Effect presets: ready-made effects read from an "Effects" XML file, the preview each one
// makes of a small picture, and the dialog each one opens with its values when applied. Data
// and pure functions; the preset list (CKQEffectListView) shows and runs them.
#include <string>
#include <vector>
#include "EditorDialogs.h"

class CZVImage;

struct EffectPreset {
    int command = 0;     // 1..42 name an effect, anything else none
    std::wstring name;   // English, shown translated
    int value1 = 0, value2 = 0, value3 = 0, value4 = 0, value5 = 0;
    float blend = 0.0f;
};

// Replaces `presets` with the "Effect" elements of the file, in order. A value an element
// leaves out (its name too) keeps the previous element's; the first starts from a cleared
// record. False, with the table empty, for a missing or unreadable file or another root.
bool LoadEffectPresets(const wchar_t* path, std::vector<EffectPreset>& presets);

// Runs the preset's effect on a thumbnail-sized picture; a command without effect leaves it.
void RunPresetPreview(const EffectPreset& preset, CZVImage& picture);

// The dialog a preset opens on a canvas of width x height, with the preset's values in its
// option record (processing dialogs wait for Ok). False for a command that opens nothing.
bool PresetDialogRecord(const EffectPreset& preset, int width, int height, EffectRecord& record);
