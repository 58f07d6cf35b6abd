/*
 * Reads effect presets from an "Effects" XML file, draws each preset's effect onto a small picture
 * for its preview, and turns a preset into the dialog record it opens when applied.
 * LoadEffectPresets carries one record through every "Effect" element, so a later element inherits
 * what it omits. RunPresetPreview and PresetDialogRecord both switch on the preset's command and
 * read the same value fields, and command 35 and unlisted numbers do nothing in either. Several
 * geometric effects in both functions place and size themselves from the picture's shorter side.
 */
#include "EffectPresets.h"
#include <algorithm>
#include <cwchar>
#include "EffectCommandTable.h"
#include "XmlDocument.h"
#include "ZVImage.h"

namespace {

// Leading digits (after an optional sign); a text without digits gives 0.
int PresetIntegerText(const wchar_t* text)
{
    // wcstol skips leading white space, takes a sign and stops at the first non-digit, so " -7x"
    // gives -7 and "12px" gives 12.
    return int(std::wcstol(text, nullptr, 10));
}

// The field's element, when the preset names it, overwrites the value.
void ReadPresetInteger(XmlNode* effect, const wchar_t* field, int& value)
{
    // An absent element leaves value untouched, which is what lets the loader's record carry the
    // previous element's value forward.
    if (XmlNode* node = effect->FindChild(field))
        value = PresetIntegerText(node->value);
}

} // namespace

bool LoadEffectPresets(const wchar_t* path, std::vector<EffectPreset>& presets)
{
    // Clearing comes first, so every false return below leaves the table empty.
    presets.clear();
    XmlDocument document;
    // A null path is rejected before any load is tried.
    if (!path || !XmlLoadFile(&document, path))
        return false;
    // Only an "Effects" root is accepted; any other root returns false with the table already
    // cleared.
    XmlNode* root = document.FindChild(L"Effects");
    if (!root)
        return false;
    // One record runs through the file: what an element leaves out stays as the one before.
    EffectPreset record;
    XmlNode::ChildPos position;
    for (XmlNode* effect = root->FindFirstChild(L"Effect", position); effect;
         effect = root->FindNextChild(L"Effect", position)) {
        // Command carries over like the values, so an element without "Command" repeats the
        // previous effect.
        ReadPresetInteger(effect, L"Command", record.command);
        if (XmlNode* name = effect->FindChild(L"Name"))
            record.name = name->value;
        // Aliases in this order: the last one present wins.
        for (const wchar_t* field : {L"Red", L"Brightness", L"Colorspace"})
            ReadPresetInteger(effect, field, record.value1);
        ReadPresetInteger(effect, L"Green", record.value2);
        ReadPresetInteger(effect, L"Blue", record.value3);
        ReadPresetInteger(effect, L"Alpha", record.value4);
        // Saturation, read last, overrides Reserved when an element has both.
        for (const wchar_t* field : {L"Reserved", L"Saturation"})
            ReadPresetInteger(effect, field, record.value5);
        if (XmlNode* blend = effect->FindChild(L"Blend"))
            record.blend = float(std::wcstod(blend->value, nullptr));
        // The record is pushed as it stands, and the next element starts from these same values.
        presets.push_back(record);
    }
    // An "Effects" root with no "Effect" elements still returns true, with an empty table.
    return true;
}

void RunPresetPreview(const EffectPreset& preset, CZVImage& picture)
{
    // An invalid picture is left untouched, so every case below can rely on a valid width and
    // height.
    if (!picture.IsValid())
        return;
    // m is the shorter side. For a 200x150 thumbnail m = 150, so case 18 places the supernova at
    // (15, 135) with radius 7, and case 19 places the flare at (185, 135).
    const long w = long(picture.GetWidth()), h = long(picture.GetHeight()), m = std::min(w, h);
    const EffectPreset& p = preset;
    switch (p.command) {
    case 1: picture.ShiftRGB(p.value1, p.value2, p.value3); break;
    case 2: picture.EffectGrayScale(); break;
    case 3: picture.Negative(); break;
    case 4: picture.Threshold(BYTE(p.value5)); break;
    case 5: picture.EffectPosterize(p.value5); break;
    case 6: picture.EffectHalftoneM3(); break;
    case 7: picture.EffectSolarize(p.value5); break;
    case 8: picture.EffectColorTone(ColorToneColour(p.value1, p.value2, p.value3, p.value4), p.value5); break;
    case 9: {
        // The weights sum to 16, the same value as the 16 passed alongside them.
        const long soften[9] = {1, 1, 1, 1, 8, 1, 1, 1, 1};
        picture.Filter(soften, 3, 16, 0);
        break;
    }
    case 10: {
        // The weights sum to -8 + 15 = 7, matching the 7 passed alongside them.
        const long sharpen[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
        picture.Filter(sharpen, 3, 7, 0);
        break;
    }
    case 11: picture.Noise(p.value5); break;
    // Commands 12 and 36 share this preview, and so do 13 and 37, but PresetDialogRecord opens
    // different dialogs for each of them.
    case 12: case 36: picture.EffectBrightnessContrast(p.value1, p.value5); break;
    case 13: case 37: picture.EffectHueSaturation(p.value1, p.value5); break;
    case 14: picture.EffectIllusion(3); break;
    case 15: picture.EffectBlurMotion(20, 0); break;
    case 16: picture.EffectBlurRadial(10, 0.0, 0.0); break;
    case 17: picture.EffectBlurZoom(100, 0.0, 0.0); break;
    case 18: picture.EffectSupernova(POINT{m / 10, h - m / 10}, RGBQUAD{255, 255, 60, 255}, m / 20, 100); break;
    case 19: picture.EffectLensFlare(POINT{w - m / 10, h - m / 10}); break;
    case 20: picture.EffectBlinds(BLIND_HORIZONTAL, m / 10, 100, RGBQUAD{255, 255, 255, 255}); break;
    case 21: picture.EffectTileReflection(m / 4, 10, 45); break;
    case 22: picture.EffectRaiseFrame(10); break;
    case 23: picture.Effect3DGrid(m / 8, 128); break;
    case 24: picture.EffectShift(10); break;
    case 25: picture.EffectMosaic(2); break;
    case 26: picture.EffectNoisify(50, false); break;
    case 27: picture.EffectSplash(p.value5); break;
    case 28: picture.Edge(2); break;
    case 29: picture.Filter(kEmbossKernel, 3, -1, 127); break;
    case 30: picture.EffectRibbon(30, 30); break;
    case 31: picture.EffectBulge(100, w / 2, h / 2); break;
    case 32: picture.EffectTwist(20, 200, 0.0, 0.0); break;
    case 33: picture.EffectWave(6, 6, 0.0); break;
    case 34: picture.EffectRipple(38, 15, true); break;
    case 38: picture.SkinSanding(4.0, 8.0); break;
    case 39: picture.GaussianBlur(1.0f, nullptr); break;
    case 40:
        // The middle stays sharp; the thumbnail keeps no selection.
        picture.SelectionAddEllipse(RECT{w / 4, h / 4, 3 * (w / 4), 3 * (h / 4)}, 255);
        picture.EffectBackgroundDeficiency(20.0f);
        picture.SelectionDelete();
        break;
    case 41: picture.EffectOilPaint(4, 20.0f); break;
    case 42: picture.EffectPencilSketch(5, 3); break;
    default: break; // 35 and unknown commands: the plain picture
    }
}

bool PresetDialogRecord(const EffectPreset& preset, int width, int height, EffectRecord& record)
{
    // Each matched case overwrites record; for the default case record is returned exactly as the
    // caller passed it.
    const int w = width, h = height, m = std::min(w, h);
    const EffectPreset& p = preset;
    // The processing dialogs the list opens show Ok and Cancel and wait for the user.
    auto processing = [&](int index) {
        record = MakeEffectRecord(EditorDialog::EffectProcessing, index, 0);
        return &record.processing.values;
    };
    switch (p.command) {
    case 1: {
        ProcessingValues* v = processing(2);
        // Commas chain the three assignments into one statement.
        v->p1 = p.value1, v->p2 = p.value2, v->p3 = p.value3;
        return true;
    }
    case 2: processing(0); return true;
    case 3: processing(1); return true;
    case 4: processing(3)->p5 = p.value5; return true;
    case 5: processing(4)->p5 = p.value5; return true;
    case 6: processing(5); return true;
    case 7: processing(6)->p5 = p.value5; return true;
    case 8: {
        ProcessingValues* v = processing(7);
        v->p1 = p.value1, v->p2 = p.value2, v->p3 = p.value3, v->p4 = p.value4, v->p5 = p.value5;
        return true;
    }
    case 9: processing(8); return true;
    case 10: processing(9); return true;
    case 11: processing(10)->p5 = p.value5; return true;
    case 12: {
        ProcessingValues* v = processing(11);
        v->p1 = p.value1, v->p5 = p.value5;
        return true;
    }
    case 13: {
        ProcessingValues* v = processing(12);
        v->p1 = p.value1, v->p5 = p.value5;
        return true;
    }
    case 14: record = MakeEffectRecord(EditorDialog::EffectOneOption, 2, 3); return true;
    case 15: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 0, 20, 0); return true;
    case 16: record = MakeEffectRecord(EditorDialog::EffectOneOption, 0, 10); return true;
    case 17: record = MakeEffectRecord(EditorDialog::EffectOneOption, 1, 30); return true;
    case 18:
        record = MakeEffectRecord(EditorDialog::EffectSupernova, 0);
        // On an 800x600 canvas m = 600, giving x = 60, y = 540 and radius 30, the same spot the
        // preview uses for its picture size.
        record.supernova.x = m / 10, record.supernova.y = h - m / 10, record.supernova.radius = m / 20;
        return true;
    case 19:
        record = MakeEffectRecord(EditorDialog::EffectLensFlare, 0);
        // On 800x600 this gives x = 740, y = 540.
        record.lensFlare.x = w - m / 10, record.lensFlare.y = h - m / 10;
        return true;
    case 20:
        record = MakeEffectRecord(EditorDialog::EffectBlinds, 0);
        // The blind width is a tenth of the shorter side, as in the preview's case 20.
        record.blinds.width = m / 10;
        return true;
    case 21: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 2, m / 4, 20); return true;
    case 22: record = MakeEffectRecord(EditorDialog::EffectOneOption, 6, m / 20); return true;
    case 23: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 1, m / 8, 128); return true;
    case 24: record = MakeEffectRecord(EditorDialog::EffectOneOption, 8, 10); return true;
    case 25: record = MakeEffectRecord(EditorDialog::EffectOneOption, 3, 10); return true;
    case 26: record = MakeEffectRecord(EditorDialog::EffectOneOption, 4, 50); return true;
    case 27: record = MakeEffectRecord(EditorDialog::EffectOneOption, 7, 3); return true;
    case 28: processing(13)->p5 = p.value5; return true;
    case 29: processing(14)->p5 = p.value5; return true;
    case 30: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 3, 30, 30); return true;
    case 31: record = MakeEffectRecord(EditorDialog::EffectOneOption, 9, 100); return true;
    case 32: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 4, 20, 200); return true;
    case 33: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 5, 6, 6); return true;
    case 34: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 6, 38, 15); return true;
    case 36: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 7, 0, 0); return true;
    case 37: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 8, 0, 0); return true;
    case 38: {
        ProcessingValues* v = processing(15);
        // These are the same 4.0 and 8.0 that the preview passes to SkinSanding.
        v->d1 = 4.0, v->d2 = 8.0;
        return true;
    }
    case 39: record = MakeEffectRecord(EditorDialog::EffectOneOption, 11, 1); return true;
    case 40:
        record = MakeEffectRecord(EditorDialog::EffectSelectiveFocus, 0);
        // firstValue comes from the preset's value5; secondValue and mode start at 0.
        record.selectiveFocus.firstValue = p.value5, record.selectiveFocus.secondValue = 0;
        record.selectiveFocus.mode = 0;
        return true;
    case 41: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 9, 4, 20); return true;
    case 42: record = MakeEffectRecord(EditorDialog::EffectTwoOption, 10, 5, 3); return true;
    default: return false; // 35 and unknown commands open nothing
    }
}
