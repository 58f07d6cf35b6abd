// The new document and blank layer dialogs driven through their controls from inside their
// modal loops: presets, the clipboard preset, units, kept ratios and the results read after OK.
#include <cstring>
#include "DlgEditorBlank.h"
#include "LayerDocument.h"
#include "DlgEditorCreateFile.h"
#include "NewPictureIds.h"
#include "NewPictureTest.h"

using namespace newpicturetest;

namespace {

// Runs the new document dialog with steps acted inside it, then the button.
int RunCreateFile(CDlgEditorCreateFile& dialog, const std::function<void(HWND)>& steps, int press = IDOK)
{
    // The steps are queued before DoModal because it blocks. They run inside the modal loop, and
    // then the chosen button ends the dialog.
    ActOnDialog([&](HWND window) {
        steps(window);
        Click(window, press);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(DialogActDone());
    return int(result);
}

TEST(DlgEditorCreateFile, EmptyClipboardOpensOn800x600AndClipboardLandsThere)
{
    ClipboardCleaner cleaner;
    // An empty clipboard, so the Clipboard preset has no size to offer.
    ASSERT_TRUE(PutOnClipboard({}));
    struct Seen {
        int preset;
        std::wstring width, height;
        bool pasteEnabled, pasteChecked;
    } opened = {}, chosen = {};
    auto look = [](HWND w) {
        return Seen{ComboSelection(w, IDC_NP_PRESET), ItemText(w, IDC_NP_WIDTH), ItemText(w, IDC_NP_HEIGHT),
                    Enabled(w, IDC_NP_PASTE), Checked(w, IDC_NP_PASTE)};
    };
    CDlgEditorCreateFile dialog;
    EXPECT_EQ(RunCreateFile(dialog, [&](HWND w) {
        opened = look(w);
        // The Clipboard preset with nothing on the clipboard has to fall back. Going to preset 5
        // and back to 0 ends on preset 1, 800x600, just as the dialog opened.
        Choose(w, IDC_NP_PRESET, 5);
        Choose(w, IDC_NP_PRESET, 0);
        chosen = look(w);
    }), IDOK);
    // Both snapshots, on opening and after the round trip, must show the same state.
    for (const Seen& seen : {opened, chosen}) {
        EXPECT_EQ(seen.preset, 1);
        EXPECT_EQ(seen.width, L"800");
        EXPECT_EQ(seen.height, L"600");
        EXPECT_FALSE(seen.pasteEnabled);
        EXPECT_FALSE(seen.pasteChecked);
    }
    // Paste stays off after OK.
    EXPECT_FALSE(dialog.m_bPaste);
    EXPECT_EQ(dialog.GetPixelSize().width, 800);
}

TEST(DlgEditorCreateFile, ClipboardPictureIsChosenAndOtherPresetsTurnPasteOff)
{
    ClipboardCleaner cleaner;
    // A 517x301 DIB on the clipboard makes the Clipboard preset available.
    ASSERT_TRUE(PutOnClipboard({{CF_DIB, MakeDib(517, 301)}}));
    int preset = -1, afterPreset = -1;
    std::wstring width, height;
    bool pasteEnabled = false, pasteChecked = false, laterEnabled = true, laterChecked = true, backChecked = false;
    CDlgEditorCreateFile dialog;
    EXPECT_EQ(RunCreateFile(dialog, [&](HWND w) {
        preset = ComboSelection(w, IDC_NP_PRESET);
        width = ItemText(w, IDC_NP_WIDTH);
        height = ItemText(w, IDC_NP_HEIGHT);
        pasteEnabled = Enabled(w, IDC_NP_PASTE);
        pasteChecked = Checked(w, IDC_NP_PASTE);
        // Any other preset disables and clears Paste, and coming back to preset 0 checks it again.
        Choose(w, IDC_NP_PRESET, 14);
        afterPreset = ComboSelection(w, IDC_NP_PRESET);
        laterEnabled = Enabled(w, IDC_NP_PASTE);
        laterChecked = Checked(w, IDC_NP_PASTE);
        Choose(w, IDC_NP_PRESET, 0);
        backChecked = Checked(w, IDC_NP_PASTE);
    }), IDOK);
    EXPECT_EQ(preset, 0);
    EXPECT_EQ(width, L"517");
    EXPECT_EQ(height, L"301");
    EXPECT_TRUE(pasteEnabled);
    EXPECT_TRUE(pasteChecked);
    EXPECT_EQ(afterPreset, 14);
    EXPECT_FALSE(laterEnabled);
    EXPECT_FALSE(laterChecked);
    EXPECT_TRUE(backChecked);
    // Ending on preset 0, OK reports paste on and the clipboard picture's size.
    EXPECT_TRUE(dialog.m_bPaste);
    EXPECT_EQ(dialog.GetPixelSize().width, 517);
    EXPECT_EQ(dialog.GetPixelSize().height, 301);
}

TEST(DlgEditorCreateFile, EveryPresetShowsItsSizeUnitAndResolution)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    const struct {
        int preset;
        const wchar_t* width;
        const wchar_t* height;
        int unit;
        const wchar_t* resolution;
    } cases[] = {
        {1, L"800", L"600", 0, L"72.00"},        {2, L"1280", L"720", 0, L"72.00"},
        {3, L"1600", L"900", 0, L"72.00"},       {4, L"1920", L"1080", 0, L"72.00"},
        {5, L"11.69", L"8.27", 2, L"200.00"},    {6, L"8.27", L"11.69", 2, L"200.00"},
        {7, L"10.12", L"7.17", 2, L"200.00"},    {8, L"7.17", L"10.12", 2, L"200.00"},
        {9, L"3.00", L"2.00", 2, L"300.00"},     {10, L"6.00", L"4.00", 2, L"300.00"},
        {11, L"7.00", L"5.00", 2, L"300.00"},    {12, L"10.00", L"8.00", 2, L"300.00"},
        {13, L"2.00", L"3.00", 2, L"300.00"},    {14, L"4.00", L"6.00", 2, L"300.00"},
        {15, L"5.00", L"7.00", 2, L"300.00"},    {16, L"8.00", L"10.00", 2, L"300.00"},
        {17, L"4.72", L"4.72", 2, L"200.00"},    {18, L"5.43", L"4.65", 2, L"200.00"},
        {19, L"720", L"480", 0, L"72.00"},       {20, L"720", L"576", 0, L"72.00"},
    };
    std::vector<std::wstring> presetTexts;
    struct Shown {
        std::wstring width, height, resolution;
        int unit, resolutionUnit;
    };
    std::vector<Shown> shown;
    CDlgEditorCreateFile dialog;
    RunCreateFile(dialog, [&](HWND w) {
        presetTexts = ComboItems(w, IDC_NP_PRESET);
        // From pixels per centimetre too: a preset sets pixels per inch.
        Choose(w, IDC_NP_RES_UNIT, 1);
        // Each preset is chosen after the resolution unit was switched to per centimetre. So every
        // preset must set it back to per inch, index 0.
        for (const auto& c : cases) {
            Choose(w, IDC_NP_PRESET, c.preset);
            shown.push_back({ItemText(w, IDC_NP_WIDTH), ItemText(w, IDC_NP_HEIGHT), ItemText(w, IDC_NP_RESOLUTION),
                             ComboSelection(w, IDC_NP_UNIT), ComboSelection(w, IDC_NP_RES_UNIT)});
        }
    });
    // The Clipboard entry plus the twenty presets in the table.
    ASSERT_EQ(presetTexts.size(), 21u);
    EXPECT_EQ(presetTexts[0], L"Clipboard");
    // The portrait photo entry uses a multiplication sign between its sides.
    EXPECT_EQ(presetTexts[14], L"Photo,Portrait,4 \u00D7 6");
    ASSERT_EQ(shown.size(), std::size(cases));
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(shown[i].width, c.width) << "preset " << c.preset;
        EXPECT_EQ(shown[i].height, c.height) << "preset " << c.preset;
        EXPECT_EQ(shown[i].unit, c.unit) << "preset " << c.preset;
        EXPECT_EQ(shown[i].resolution, c.resolution) << "preset " << c.preset;
        EXPECT_EQ(shown[i].resolutionUnit, 0) << "preset " << c.preset;
    }
}

TEST(DlgEditorCreateFile, UnitsRoundTripAndTheUnitInUseChangesNothing)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    std::wstring same[2], inches[2], pixels[2], cm[2], perCm;
    CDlgEditorCreateFile dialog;
    RunCreateFile(dialog, [&](HWND w) {
        // Typed while the unit is 0, pixels, with the other side left at 600 and the resolution at
        // 72 per inch.
        Type(w, IDC_NP_WIDTH, L"1023");
        Choose(w, IDC_NP_UNIT, 0);
        same[0] = ItemText(w, IDC_NP_WIDTH);
        same[1] = ItemText(w, IDC_NP_HEIGHT);
        // In inches, 1023 / 72 = 14.208 shows as 14.21, and 600 / 72 = 8.333 shows as 8.33.
        Choose(w, IDC_NP_UNIT, 2);
        inches[0] = ItemText(w, IDC_NP_WIDTH);
        inches[1] = ItemText(w, IDC_NP_HEIGHT);
        // Back in pixels, the sizes read 1023 and 600 exactly, not the rounded inches times 72. So
        // the pixel size is what the dialog keeps.
        Choose(w, IDC_NP_UNIT, 0);
        pixels[0] = ItemText(w, IDC_NP_WIDTH);
        pixels[1] = ItemText(w, IDC_NP_HEIGHT);
        // In centimetres, 1023 / 72 * 2.54 = 36.089 shows 36.09, and 600 / 72 * 2.54 = 21.167
        // shows 21.17.
        Choose(w, IDC_NP_UNIT, 1);
        cm[0] = ItemText(w, IDC_NP_WIDTH);
        cm[1] = ItemText(w, IDC_NP_HEIGHT);
        // 72 per inch is 72 / 2.54 = 28.346 per centimetre, shown as 28.35.
        Choose(w, IDC_NP_RES_UNIT, 1);
        perCm = ItemText(w, IDC_NP_RESOLUTION);
    });
    EXPECT_EQ(same[0], L"1023");
    EXPECT_EQ(same[1], L"600");
    EXPECT_EQ(inches[0], L"14.21");
    EXPECT_EQ(inches[1], L"8.33");
    EXPECT_EQ(pixels[0], L"1023");
    EXPECT_EQ(pixels[1], L"600");
    EXPECT_EQ(cm[0], L"36.09");
    EXPECT_EQ(cm[1], L"21.17");
    EXPECT_EQ(perCm, L"28.35");
    // The units chosen last are the ones reported after OK.
    EXPECT_EQ(dialog.m_nUnit, 1);
    EXPECT_EQ(dialog.m_nResolutionUnit, 1);
}

TEST(DlgEditorCreateFile, KeepRatioFollowsThenSidesOfZeroBecomeOne)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    const struct {
        int preset;
        int edited;
        const wchar_t* typed;
        const wchar_t* width;
        const wchar_t* height;
    } cases[] = {{1, IDC_NP_WIDTH, L"400", L"400", L"300"}, {1, IDC_NP_HEIGHT, L"300", L"400", L"300"},
                 {1, IDC_NP_WIDTH, L"0", L"1", L"1"},       {14, IDC_NP_WIDTH, L"5", L"5", L"7.50"},
                 {1, IDC_NP_WIDTH, L"", L"1", L"1"}};
    // From 800x600, width 400 gives height 400 * 600 / 800 = 300, and height 300 gives width 400.
    // A width of 0 or an emptied box turns both sides to 1. Preset 14 is 4 x 6 inches, so width 5
    // gives 5 * 6 / 4 = 7.50.
    for (const auto& c : cases) {
        std::wstring width, height;
        CDlgEditorCreateFile dialog;
        RunCreateFile(dialog, [&](HWND w) {
            Choose(w, IDC_NP_PRESET, c.preset);
            ::CheckDlgButton(w, IDC_NP_KEEP_RATIO, BST_CHECKED);
            Type(w, c.edited, c.typed);
            width = ItemText(w, IDC_NP_WIDTH);
            height = ItemText(w, IDC_NP_HEIGHT);
        });
        EXPECT_EQ(width, c.width) << "typed " << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(height, c.height) << "typed " << testing::PrintToString(std::wstring(c.typed));
    }
}

TEST(DlgEditorCreateFile, RetypingAWidthGivesTheTypedSize)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    std::wstring width;
    CDlgEditorCreateFile dialog;
    RunCreateFile(dialog, [&](HWND w) {
        Choose(w, IDC_NP_PRESET, 1);
        // Retype clears the box first, and the emptied box shows 1 at once. The typed 500 must
        // replace that 1 rather than join it.
        Retype(w, IDC_NP_WIDTH, L"500");
        width = ItemText(w, IDC_NP_WIDTH);
    });
    EXPECT_EQ(width, L"500");
}

TEST(DlgEditorCreateFile, PhotoPortrait4x6MakesA1200x1800Document)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    CDlgEditorCreateFile dialog;
    EXPECT_EQ(RunCreateFile(dialog, [](HWND w) {
        // 4 x 6 inches at 300 per inch gives 1200 x 1800 pixels.
        Choose(w, IDC_NP_PRESET, 14);
        ::CheckDlgButton(w, IDC_NP_TRANSPARENT, BST_CHECKED);
    }), IDOK);
    EXPECT_EQ(dialog.GetPixelSize().width, 1200);
    EXPECT_EQ(dialog.GetPixelSize().height, 1800);
    EXPECT_TRUE(dialog.m_bTransparent);
    EXPECT_FALSE(dialog.m_bPaste);
    // Cancel leaves the values the caller set.
    CDlgEditorCreateFile cancelled;
    // Only the result is read here: Cancel ends the dialog with IDCANCEL.
    EXPECT_EQ(RunCreateFile(cancelled, [](HWND w) { Choose(w, IDC_NP_PRESET, 14); }, IDCANCEL), IDCANCEL);
}

TEST(NewDocumentFromDialog, PresetCanvasOrTheClipboardsPicture)
{
    ClipboardCleaner cleaner;
    const struct {
        const char* name;
        bool dibOnClipboard;
        int preset;       // -1: as the dialog opens
        bool transparent;
        int width, height, dpi;
        BYTE alpha;
    } cases[] = {{"Photo,Portrait,4 x 6", false, 14, false, 1200, 1800, 300, 255},
                 {"A4,Landscape transparent", false, 5, true, 2338, 1654, 200, 0},
                 {"the clipboard's picture", true, -1, false, 517, 301, -1, 255}};
    // A4 landscape is 11.69 x 8.27 inches at 200 per inch, which gives 2338 x 1654; its
    // transparent background has alpha 0. With the DIB, the dialog opens on the Clipboard preset
    // and the document takes the picture itself.
    for (const auto& c : cases) {
        std::vector<std::pair<UINT, std::vector<BYTE>>> blocks;
        if (c.dibOnClipboard) {
            std::vector<BYTE> dib = MakeDib(517, 301);
            dib[sizeof(BITMAPINFOHEADER)] = 0x11;   // the bottom-left pixel's blue
            blocks.push_back({CF_DIB, dib});
        }
        ASSERT_TRUE(PutOnClipboard(blocks));
        CLayerDocument document;
        bool paste = false;
        ActOnDialog([&](HWND w) {
            if (c.preset >= 0)
                Choose(w, IDC_NP_PRESET, c.preset);
            if (c.transparent)
                ::CheckDlgButton(w, IDC_NP_TRANSPARENT, BST_CHECKED);
            // Read before OK: Paste is checked only when a DIB was put on the clipboard.
            paste = Checked(w, IDC_NP_PASTE);
            Click(w, IDOK);
        });
        // NewDocumentFromDialog runs the dialog, whose steps are already queued, and builds the
        // document from its results.
        ASSERT_TRUE(NewDocumentFromDialog(nullptr, document)) << c.name;
        EXPECT_EQ(paste, c.dibOnClipboard) << c.name;
        CZVImage* background = document.GetBackgroundImage();
        ASSERT_NE(background, nullptr) << c.name;
        EXPECT_EQ(int(background->GetWidth()), c.width) << c.name;
        EXPECT_EQ(int(background->GetHeight()), c.height) << c.name;
        // The resolution is checked only where the case gives one.
        if (c.dpi > 0)
            EXPECT_EQ(background->GetXDPI(), c.dpi) << c.name;
        const RGBQUAD pixel = background->GetPixelColor(0, 0, true);
        // A pasted picture keeps the blue set in the DIB; a blank canvas has red 255 and the
        // case's alpha.
        if (c.dibOnClipboard) {
            EXPECT_EQ(pixel.rgbBlue, 0x11) << c.name;
            EXPECT_EQ(pixel.rgbGreen, 0x80) << c.name;
        } else {
            EXPECT_EQ(pixel.rgbRed, 255) << c.name;
            EXPECT_EQ(pixel.rgbReserved, c.alpha) << c.name;
        }
    }
}

int RunBlank(CDlgEditorBlank& dialog, const std::function<void(HWND)>& steps)
{
    // Always ends with OK.
    ActOnDialog([&](HWND window) {
        steps(window);
        Click(window, IDOK);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(DialogActDone());
    return int(result);
}

TEST(DlgEditorBlank, KeepsTheBasisRatioInWholePixels)
{
    const struct {
        int edited;
        const wchar_t* typed;
        const wchar_t* width;
        const wchar_t* height;
        int resultWidth, resultHeight;
    } cases[] = {{IDC_NP_WIDTH, L"300", L"300", L"150", 300, 150}, {IDC_NP_WIDTH, L"301", L"301", L"150", 301, 150},
                 {IDC_NP_HEIGHT, L"1", L"2", L"1", 2, 1},          {IDC_NP_WIDTH, L"0", L"1", L"1", 1, 1}};
    // The basis is 1000x500, two to one. Width 300 gives 150, and 301 gives 150.5, shown as the
    // whole 150. Height 1 gives width 2, and width 0 becomes 1 with its half-pixel height also
    // becoming 1.
    for (const auto& c : cases) {
        std::wstring width, height, first;
        CDlgEditorBlank dialog;
        // m_nRatioWidth and m_nRatioHeight are the basis for the kept ratio, set separately from
        // the starting size.
        dialog.m_nWidth = dialog.m_nRatioWidth = 1000;
        dialog.m_nHeight = dialog.m_nRatioHeight = 500;
        EXPECT_EQ(RunBlank(dialog, [&](HWND w) {
            first = ItemText(w, IDC_NP_WIDTH);
            ::CheckDlgButton(w, IDC_NP_KEEP_RATIO, BST_CHECKED);
            Type(w, c.edited, c.typed);
            width = ItemText(w, IDC_NP_WIDTH);
            height = ItemText(w, IDC_NP_HEIGHT);
        }), IDOK);
        // The box opens showing the starting width.
        EXPECT_EQ(first, L"1000");
        EXPECT_EQ(width, c.width) << "typed " << testing::PrintToString(std::wstring(c.typed));
        EXPECT_EQ(height, c.height) << "typed " << testing::PrintToString(std::wstring(c.typed));
        // After OK, the dialog reports the whole-pixel sizes.
        EXPECT_EQ(dialog.m_nWidth, c.resultWidth);
        EXPECT_EQ(dialog.m_nHeight, c.resultHeight);
    }
}

// A size box emptied shows 1 at once; typing a new size right after gives that size, not the
// typed digits before the 1.
TEST(DlgEditorBlank, RetypingAWidthGivesTheTypedSize)
{
    CDlgEditorBlank dialog;
    dialog.m_nWidth = dialog.m_nRatioWidth = 1000;
    dialog.m_nHeight = dialog.m_nRatioHeight = 500;
    std::wstring width;
    EXPECT_EQ(RunBlank(dialog, [&](HWND w) {
        Retype(w, IDC_NP_WIDTH, L"500");
        width = ItemText(w, IDC_NP_WIDTH);
    }), IDOK);
    EXPECT_EQ(width, L"500");
    // m_nWidth follows the box.
    EXPECT_EQ(dialog.m_nWidth, 500);
}

TEST(DlgEditorBlank, NoBasisHeightMeansNoRatio)
{
    std::wstring height;
    CDlgEditorBlank dialog;
    dialog.m_nWidth = dialog.m_nRatioWidth = 1000;
    dialog.m_nHeight = 500;
    // A basis height of 0 means no ratio is kept. Typing a width leaves the height at 500 even
    // with the box checked.
    dialog.m_nRatioHeight = 0;
    RunBlank(dialog, [&](HWND w) {
        ::CheckDlgButton(w, IDC_NP_KEEP_RATIO, BST_CHECKED);
        Type(w, IDC_NP_WIDTH, L"300");
        height = ItemText(w, IDC_NP_HEIGHT);
    });
    EXPECT_EQ(height, L"500");
}

TEST(DlgEditorBlank, FillIsTheColourOpaqueOrTransparentWhite)
{
    const struct {
        COLORREF color;
        bool transparent;
        RGBQUAD fill;
    } cases[] = {{RGB(10, 20, 30), false, {30, 20, 10, 255}},
                 {RGB(10, 20, 30), true, {255, 255, 255, 0}},
                 {RGB(255, 255, 255), false, {255, 255, 255, 255}}};
    // RGB(10, 20, 30) as an RGBQUAD is blue 30, green 20, red 10, and opaque means alpha 255.
    // Transparent gives white with alpha 0, whatever the colour.
    for (const auto& c : cases) {
        CDlgEditorBlank dialog;
        dialog.m_nWidth = dialog.m_nRatioWidth = 100;
        dialog.m_nHeight = dialog.m_nRatioHeight = 100;
        dialog.m_crColor = c.color;
        // The box is set either way, so the opaque cases do not rest on its starting state.
        RunBlank(dialog, [&](HWND w) { ::CheckDlgButton(w, IDC_NP_TRANSPARENT, c.transparent ? BST_CHECKED : BST_UNCHECKED); });
        const RGBQUAD fill = dialog.GetFillColor();
        // All four bytes are compared, alpha included.
        EXPECT_EQ(std::memcmp(&fill, &c.fill, sizeof fill), 0)
            << int(fill.rgbRed) << "," << int(fill.rgbGreen) << "," << int(fill.rgbBlue) << "," << int(fill.rgbReserved);
        // After OK, m_bTransparent mirrors the box.
        EXPECT_EQ(dialog.m_bTransparent != FALSE, c.transparent);
    }
}

TEST(NewBlankLayer, BackgroundSizedDialogThenATransparentLayerOnTop)
{
    CLayerDocument document;
    // A 1000x500 background.
    ASSERT_TRUE(document.NewBlankDocument(RGBQUAD{0, 0, 255, 255}, 1000, 500, 72, 255));
    ASSERT_TRUE(document.AddBlankLayer(RGBQUAD{0, 255, 0, 255}, 50, 50));   // current: not the background
    // The layer count before the dialog.
    const size_t before = document.layers.layers.size();
    std::wstring shownWidth, shownHeight, height;
    // The dialog shows the background's size, not the 50x50 current layer's. With the ratio kept,
    // width 300 gives 300 * 500 / 1000 = 150.
    ActOnDialog([&](HWND w) {
        shownWidth = ItemText(w, IDC_NP_WIDTH);
        shownHeight = ItemText(w, IDC_NP_HEIGHT);
        ::CheckDlgButton(w, IDC_NP_KEEP_RATIO, BST_CHECKED);
        ::CheckDlgButton(w, IDC_NP_TRANSPARENT, BST_CHECKED);
        Type(w, IDC_NP_WIDTH, L"300");
        height = ItemText(w, IDC_NP_HEIGHT);
        Click(w, IDOK);
    });
    EXPECT_TRUE(NewBlankLayer(nullptr, document));
    EXPECT_EQ(shownWidth, L"1000");
    EXPECT_EQ(shownHeight, L"500");
    EXPECT_EQ(height, L"150");
    // Exactly one layer is added; it becomes the current one at 300x150.
    ASSERT_EQ(document.layers.layers.size(), before + 1);
    EXPECT_EQ(document.GetCurrentLayerWidth(), 300);
    EXPECT_EQ(document.GetCurrentLayerHeight(), 150);
    const CLayerInfo* layer = document.layers.GetLayer(document.layers.currentId);
    ASSERT_NE(layer, nullptr);
    // The new layer carries its own alpha.
    EXPECT_EQ(layer->ownAlpha, 1);
    // Its first pixel is white.
    const RGBQUAD pixel = layer->displayed.GetPixelColor(0, 0, false);
    EXPECT_EQ(pixel.rgbRed, 255);
    EXPECT_EQ(pixel.rgbGreen, 255);
    EXPECT_EQ(pixel.rgbBlue, 255);

    // Cancel adds nothing.
    ActOnDialog([](HWND w) { Click(w, IDCANCEL); });
    // Cancel returns false and leaves the layer count as it was.
    EXPECT_FALSE(NewBlankLayer(nullptr, document));
    EXPECT_EQ(document.layers.layers.size(), before + 1);
}

} // namespace
