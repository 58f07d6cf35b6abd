// The page maker's command rules: what each command offers in which state of the page, and the
// grid a free page lays its added pictures out in.
#include <gtest/gtest.h>
#include <functional>
#include "AppFrameIds.h"
#include "MainFrameIds.h"
#include "PageCommandRules.h"

namespace {

// A page with a template of two slots, both filled, the first slot's picture selected.
PageFrameState FilledPage()
{
    // Every rule case starts from this state and changes only the fields its lambda sets. The case
    // names use currentLayerKind 0, 1, 2, 4 and 6 for background, free picture, text, slot picture
    // and material, and pageKind 0, 1 and 2 for free page, scene and template.
    PageFrameState s;
    s.hasView = true;
    s.layerCount = 3;
    s.currentLayerId = 1;
    s.currentLayerKind = 4;
    s.pictureCount = 2;
    s.currentIndex = 0;
    s.currentHasImage = true;
    s.pageKind = 2;
    return s;
}

// A null change tests the filled page as it is. enabled and checked are the expected command
// state.
struct RuleCase {
    const char* name;
    UINT id;
    std::function<void(PageFrameState&)> change;
    bool enabled;
    bool checked;
};

TEST(PageCommandRulesTest, EnablesAndChecksEachCommandByThePagesState)
{
    // Besides the per-group rules, these cases pin the zoom ends. At 15 zooming in is allowed, but
    // 15.999 compares as 16.00 at two decimals and blocks it. 0.0501 compares as 0.05 and blocks
    // zooming out. Automatic is checked only when the zoom equals fitZoom. Adding a picture stays
    // enabled even without a view, and undo and redo stay off in this state even when the page is
    // modified.
    const RuleCase cases[] = {
        // Hand-overs: only from a page the start page or the command line opened, only for a
        // picture of the user's, never for a text or a material.
        {"editor from start page", ID_PAGE_TO_EDITOR, nullptr, true, false},
        {"editor from command line", ID_PAGE_TO_EDITOR, [](auto& s) { s.opener = 28; }, true, false},
        {"editor from the editor", ID_PAGE_TO_EDITOR, [](auto& s) { s.opener = 7; }, false, false},
        {"cosmetics on a free picture", ID_PAGE_TO_COSMET, [](auto& s) { s.currentLayerKind = 1; }, true, false},
        {"cosmetics on a text", ID_PAGE_TO_COSMET, [](auto& s) { s.currentLayerKind = 2; }, false, false},
        {"studio on a material", ID_PAGE_TO_EFFECT, [](auto& s) { s.currentLayerKind = 6; }, false, false},
        {"studio without pictures", ID_PAGE_TO_EFFECT, [](auto& s) { s.pictureCount = 0; s.currentIndex = -1; }, false, false},
        {"editor on a placeholder", ID_PAGE_TO_EDITOR, [](auto& s) { s.currentHasImage = false; }, false, false},
        // Flips and Rotate: a slot needs its picture; the background never turns.
        {"flip a slot picture", ID_IMAGE_FLIP_HORIZONTAL, nullptr, true, false},
        {"flip a placeholder", ID_IMAGE_FLIP_VERTICAL, [](auto& s) { s.currentHasImage = false; }, false, false},
        {"flip a text over a placeholder", ID_IMAGE_FLIP_VERTICAL, [](auto& s) { s.currentHasImage = false; s.currentLayerKind = 2; }, true, false},
        {"flip the background", ID_IMAGE_FLIP_HORIZONTAL, [](auto& s) { s.currentHasImage = false; s.currentLayerKind = 0; }, false, false},
        {"flip a free picture chosen before its layer went in", ID_IMAGE_FLIP_HORIZONTAL, [](auto& s) { s.pageKind = 0; s.currentLayerId = 0; s.currentLayerKind = 0; }, false, false},
        {"flip a lone background", ID_IMAGE_FLIP_HORIZONTAL, [](auto& s) { s.layerCount = 1; }, false, false},
        {"rotate a slot picture", ID_IMAGE_ROTATE, nullptr, true, false},
        {"rotate the background", ID_IMAGE_ROTATE, [](auto& s) { s.currentLayerKind = 0; }, false, false},
        // A locked layer keeps its picture: no flip, no turn, no hand-over to come back changed.
        {"flip a locked picture", ID_IMAGE_FLIP_HORIZONTAL, [](auto& s) { s.currentLayerKind = 1; s.currentLocked = true; }, false, false},
        {"rotate a locked picture", ID_IMAGE_ROTATE, [](auto& s) { s.currentLayerKind = 1; s.currentLocked = true; }, false, false},
        {"studio on a locked picture", ID_PAGE_TO_EFFECT, [](auto& s) { s.currentLayerKind = 1; s.currentLocked = true; }, false, false},
        // Zoom: its ends compared to two decimals; the presets and Automatic checked by the zoom.
        {"zoom in at 15", ID_ZOOM_IN_STEP, [](auto& s) { s.zoom = 15.0f; }, true, false},
        {"zoom in at 16", ID_ZOOM_IN_STEP, [](auto& s) { s.zoom = 15.999f; }, false, false},
        {"zoom out near 0.05", ID_ZOOM_OUT_STEP, [](auto& s) { s.zoom = 0.0501f; }, false, false},
        {"zoom in on no page", ID_ZOOM_IN_STEP, [](auto& s) { s.layerCount = 0; }, false, false},
        {"200% at 2", 33197, [](auto& s) { s.zoom = 2.0f; }, true, true},
        {"200% at 1", 33197, nullptr, true, false},
        {"Automatic at the fit", ID_ZOOM_FIT, [](auto& s) { s.zoom = 0.5f; s.fitZoom = 0.5f; }, true, true},
        {"Automatic beside the fit", ID_ZOOM_FIT, [](auto& s) { s.fitZoom = 0.5f; }, true, false},
        // Saving, text and the background.
        {"save unchanged", ID_FILE_SAVE_PICTURE, nullptr, false, false},
        {"save changed", ID_FILE_SAVE_PICTURE, [](auto& s) { s.modified = true; }, true, false},
        {"save changed empty view", ID_FILE_SAVE_PICTURE, [](auto& s) { s.modified = true; s.layerCount = 0; }, false, false},
        {"save as", ID_FILE_SAVE_PICTURE_AS, nullptr, true, false},
        {"text", ID_TOOL_TEXT_COMMAND, nullptr, true, false},
        {"text without view", ID_TOOL_TEXT_COMMAND, [](auto& s) { s.hasView = false; }, false, false},
        {"background on a template", ID_PAGE_BACKGROUND, nullptr, true, false},
        {"background on a scene", ID_PAGE_BACKGROUND_OPEN, [](auto& s) { s.pageKind = 1; }, false, false},
        {"colour on a free page", ID_PAGE_BACKGROUND_COLOUR, [](auto& s) { s.pageKind = 0; }, true, false},
        {"transparency on no page", ID_PAGE_BACKGROUND_CLEAR, [](auto& s) { s.layerCount = 0; }, false, false},
        // Bars shown, clipboard, delete.
        {"source list shown", ID_PAGE_SHOW_SOURCE_LIST, [](auto& s) { s.sourceListShown = true; }, true, true},
        {"image bar hidden", ID_PAGE_SHOW_IMAGE_BAR, nullptr, true, false},
        {"cut", ID_EDIT_CUT_SELECTION, nullptr, true, false},
        {"copy past the last", ID_EDIT_COPY_SELECTION, [](auto& s) { s.currentIndex = 2; s.currentLayerId = 0; }, false, false},
        {"cut a text, no picture current", ID_EDIT_CUT_SELECTION, [](auto& s) { s.currentIndex = -1; s.currentLayerId = 3; s.currentLayerKind = 2; }, true, false},
        {"paste without picture", ID_EDIT_PASTE_LAYER, nullptr, false, false},
        {"paste with picture", ID_EDIT_PASTE_LAYER, [](auto& s) { s.clipboardHasPicture = true; }, true, false},
        {"delete a slot picture", ID_EDIT_DELETE, nullptr, true, false},
        {"delete the background", ID_EDIT_DELETE, [](auto& s) { s.currentLayerId = 0; }, false, false},
        {"undo", ID_EDIT_UNDO_STEP, [](auto& s) { s.modified = true; }, false, false},
        {"redo", ID_EDIT_REDO_STEP, nullptr, false, false},
        // Print, mail, copy and zoom need a page, from the menu and from the status bar alike.
        {"menu print, no layers", ID_FILE_PRINT_PICTURE, [](auto& s) { s.layerCount = 0; }, false, false},
        {"status print, no layers", ID_STATUS_PRINT, [](auto& s) { s.layerCount = 0; }, false, false},
        {"status print", ID_STATUS_PRINT, nullptr, true, false},
        {"menu mail", ID_FILE_EMAIL, nullptr, true, false},
        {"status mail, no layers", ID_STATUS_EMAIL, [](auto& s) { s.layerCount = 0; }, false, false},
        {"status copy", ID_STATUS_CLIPBOARD, nullptr, true, false},
        {"status copy without view", ID_STATUS_CLIPBOARD, [](auto& s) { s.hasView = false; }, false, false},
        {"status zoom pane, no layers", ID_STATUS_ZOOM, [](auto& s) { s.layerCount = 0; }, false, false},
        {"status zoom slider, no layers", ID_STATUS_ZOOM_SLIDER, [](auto& s) { s.layerCount = 0; }, false, false},
        {"status zoom slider", ID_STATUS_ZOOM_SLIDER, nullptr, true, false},
        {"add", ID_PAGE_ADD_PICTURE, [](auto& s) { s.hasView = false; }, true, false},
        {"new", ID_PAGE_NEW, nullptr, true, false},
        {"exit", ID_APP_EXIT, nullptr, true, false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageFrameState s = FilledPage();
        // Applied to a fresh copy so no case's change leaks into the next.
        if (c.change)
            c.change(s);
        const PageCommandRule rule = PageFrameCommandRule(c.id, s);
        // Every listed command must be recognised by the rules, not only give the expected state.
        EXPECT_TRUE(rule.handled);
        EXPECT_EQ(c.enabled, rule.state.enabled);
        EXPECT_EQ(c.checked, rule.state.checked);
    }
    // A command id outside the rules reports handled false, leaving the command to other handlers.
    EXPECT_FALSE(PageFrameCommandRule(32995, FilledPage()).handled);
}

// Each case gives the expected column and row counts and cell size for placing the pictures on a
// page of the given size. A page with zero width, or zero pictures, yields an all-zero grid rather
// than a division by zero. For one picture on a 600x900 page, the grid is 1 column by 2 rows with
// 540x405 cells, so no column count is left at 0.
TEST(PageCommandRulesTest, FreeLayoutGridHasAtLeastOneColumnAndRow)
{
    struct Case {
        int width, height, pictures;
        FreeLayoutGrid grid;
    };
    const Case cases[] = {
        // One picture on a tall page: the root of 600 / 900 is 0, which would leave no column.
        {600, 900, 1, {1, 2, 540, 405}},
        {900, 600, 1, {1, 1, 810, 540}},
        {1000, 1000, 4, {2, 3, 450, 299}},
        {1200, 600, 8, {4, 3, 270, 180}},
        {0, 600, 3, {0, 0, 0, 0}},
        {600, 600, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " n=" << c.pictures);
        // All four fields are compared separately so a failure names the one that differs.
        const FreeLayoutGrid grid = FreeLayoutGridOf(c.width, c.height, c.pictures);
        EXPECT_EQ(c.grid.columns, grid.columns);
        EXPECT_EQ(c.grid.rows, grid.rows);
        EXPECT_EQ(c.grid.cellWidth, grid.cellWidth);
        EXPECT_EQ(c.grid.cellHeight, grid.cellHeight);
    }
}

} // namespace
