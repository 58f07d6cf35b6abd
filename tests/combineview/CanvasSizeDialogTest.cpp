// The combiner's custom canvas dialog driven through its controls from inside its modal loop:
// the clipboard preset, paper and photo presets in inches, kept ratios, transparency, Cancel.
#include "CombineBarsIds.h"
#include "DlgCanvasSize.h"
#include "NewPictureIds.h"
#include "NewPictureTest.h"

using namespace newpicturetest;

namespace {

int RunCanvasDialog(CDlgCanvasSize& dialog, const std::function<void(HWND)>& steps, int press = IDOK)
{
    ActOnDialog([&](HWND window) {
        steps(window);
        Click(window, press);
    });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(DialogActDone());
    return int(result);
}

TEST(DlgCanvasSize, OpensAtTheClipboardPictureElse800x600)
{
    ClipboardCleaner cleaner;
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture);
        ASSERT_TRUE(picture ? PutOnClipboard({{CF_DIB, MakeDib(640, 480)}}) : PutOnClipboard({}));
        int preset = -1;
        std::wstring width, height, title;
        CDlgCanvasSize dialog;
        EXPECT_EQ(RunCanvasDialog(dialog, [&](HWND w) {
            preset = ComboSelection(w, IDC_NP_PRESET);
            width = ItemText(w, IDC_NP_WIDTH);
            height = ItemText(w, IDC_NP_HEIGHT);
            wchar_t text[100] = {};
            GetWindowTextW(w, text, 100);
            title = text;
            EXPECT_EQ(ComboItems(w, IDC_NP_PRESET).size(), 21u);
            EXPECT_EQ(ComboItems(w, IDC_NP_UNIT).size(), 3u);
        }), IDOK);
        EXPECT_EQ(title, L"Custom canvas size");
        EXPECT_EQ(preset, picture ? 0 : 1);
        EXPECT_EQ(width, picture ? L"640" : L"800");
        EXPECT_EQ(height, picture ? L"480" : L"600");
        EXPECT_EQ(dialog.m_bClipboard, picture ? TRUE : FALSE);
        const CDlgCanvasSize::Canvas canvas = dialog.GetCanvas();
        EXPECT_EQ(canvas.width, picture ? 640 : 800);
        EXPECT_EQ(canvas.colour.rgbReserved, 255);
    }
}

TEST(DlgCanvasSize, PresetsInInchesGiveRoundedPixels)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    const struct {
        int preset;
        const wchar_t *width, *height, *resolution;
        int pixelsWide, pixelsHigh;
    } cases[] = {
        {6, L"8.27", L"11.69", L"200.00", 1654, 2338},   // A4 portrait: rounded, not truncated
        {10, L"6.00", L"4.00", L"300.00", 1800, 1200},   // photo 4 × 6 landscape
        {4, L"1920", L"1080", L"72.00", 1920, 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        std::wstring width, height, resolution;
        int unit = -1;
        CDlgCanvasSize dialog;
        EXPECT_EQ(RunCanvasDialog(dialog, [&](HWND w) {
            Choose(w, IDC_NP_PRESET, c.preset);
            width = ItemText(w, IDC_NP_WIDTH);
            height = ItemText(w, IDC_NP_HEIGHT);
            resolution = ItemText(w, IDC_NP_RESOLUTION);
            unit = ComboSelection(w, IDC_NP_UNIT);
        }), IDOK);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(resolution, c.resolution);
        EXPECT_EQ(unit, c.pixelsWide == 1920 ? 0 : 2);
        EXPECT_EQ(dialog.GetCanvas().width, c.pixelsWide);
        EXPECT_EQ(dialog.GetCanvas().height, c.pixelsHigh);
    }
}

TEST(DlgCanvasSize, KeepRatioTransparencyAndCancel)
{
    ClipboardCleaner cleaner;
    ASSERT_TRUE(PutOnClipboard({}));
    std::wstring height, zeroWidth;
    CDlgCanvasSize dialog;
    EXPECT_EQ(RunCanvasDialog(dialog, [&](HWND w) {
        Choose(w, IDC_NP_PRESET, 4);
        CheckDlgButton(w, IDC_NP_KEEP_RATIO, BST_CHECKED);
        Type(w, IDC_NP_WIDTH, L"960");
        height = ItemText(w, IDC_NP_HEIGHT);
        CheckDlgButton(w, IDC_NP_TRANSPARENT, BST_CHECKED);
    }), IDOK);
    EXPECT_EQ(height, L"540");
    const CDlgCanvasSize::Canvas canvas = dialog.GetCanvas();
    EXPECT_EQ(canvas.width, 960);
    EXPECT_EQ(canvas.height, 540);
    EXPECT_EQ(canvas.colour.rgbReserved, 0);

    // A side typed as 0 becomes 1; Cancel hands back nothing of what was typed.
    CDlgCanvasSize cancelled;
    EXPECT_EQ(RunCanvasDialog(cancelled, [&](HWND w) {
        Type(w, IDC_NP_WIDTH, L"0");
        zeroWidth = ItemText(w, IDC_NP_WIDTH);
        Choose(w, IDC_NP_PRESET, 6);
        CheckDlgButton(w, IDC_NP_TRANSPARENT, BST_CHECKED);
    }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(zeroWidth, L"1");
    EXPECT_EQ(cancelled.GetCanvas().colour.rgbReserved, 255);
}

} // namespace
