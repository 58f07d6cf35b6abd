// The tool context bar and its option dialogs in a real editor frame over the sample picture:
// which dialog each tool code shows, what each dialog stores and hands to the view, the crop
// frame's edits and ratios, and the pictures the dialogs show. The tables' arithmetic first.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "BrushStroke.h"
#include "ChildFrame.h"
#include "DlgEditorContextBar.h"
#include "DlgEditorRatio.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "ModalStep.h"
#include "QueuedBoxAnswers.h"
#include "ShapeLibrary.h"
#include "StartupTables.h"
#include "TestSupport.h"
#include "ToolOptionTables.h"
#include "ToolOptionWindows.h"
#include "ToolOptionsIds.h"
#include "WindowTestApp.h"
#include "ZVImage.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;

class CToolOptionsTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    // Makes the single application object the frame and dialogs run under; SetRegistryKey makes
    // MFC's profile calls keep settings under the "Lumivo" registry key instead of an ini file.
    CToolOptionsTestApp() : CWindowTestApp(L"LumivoToolsTests") { SetRegistryKey(L"Lumivo"); }
};
// MFC needs exactly one application object, built at static initialisation before any test runs;
// the fixture below hooks each test's frame into it.
CToolOptionsTestApp theApp;

// ---- the tables ----

TEST(ToolOptionTables, CodesWithoutARowShowNothing)
{
    // The codes that have no option row; with the loop's range, -1 and 34 must also give null, so
    // both ends of the table are checked one step past their last valid code.
    const int without[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 18, 20, 21, 23, 24, 25, 32};
    for (int code = -1; code <= 34; ++code) {
        // A code has no row when it is negative, above 33, or listed in `without`; every other
        // code from 0 to 33 must find one.
        const bool none = code < 0 || code > 33 || std::find(std::begin(without), std::end(without), code) != std::end(without);
        EXPECT_EQ(none, FindToolOptionRow(code) == nullptr) << code;
    }
}

TEST(ToolOptionTables, PercentAndByte)
{
    // The test demands 50 percent map to 128, so 127.5 rounds up; 0 and 100 pin the ends of the
    // byte range.
    EXPECT_EQ(255, PercentToByte(100));
    EXPECT_EQ(0, PercentToByte(0));
    EXPECT_EQ(128, PercentToByte(50));
    // 101 percentages are spread over 256 bytes, so the round trip holds only if ByteToPercent
    // undoes the rounding of PercentToByte for every one of them.
    for (int p = 0; p <= 100; ++p)
        EXPECT_EQ(p, ByteToPercent(PercentToByte(p))) << p;
}

TEST(ToolOptionTables, CropRatiosAreHeightOverWidth)
{
    // CropRatios hands back the table and writes its length into `count`, which must be 10 for the
    // indexes below.
    int count = 0;
    const CropRatio* ratios = CropRatios(count);
    ASSERT_EQ(10, count);
    // The entry at kCropFreely carries aspect 0, the value the tracker and settings use for a free
    // frame.
    EXPECT_EQ(0.0f, ratios[kCropFreely].aspect);
    // Each fixed ratio between the free entry and Assign has text "W:H"; wcstod reads W and stops
    // at the colon, so 4:3 must carry 3 / 4 = 0.75.
    for (int i = 1; i < kCropAssign; ++i) {
        const double w = std::wcstod(ratios[i].text, nullptr);
        // wcschr finds the colon and +1 starts the parse at the height.
        const double h = std::wcstod(std::wcschr(ratios[i].text, L':') + 1, nullptr);
        EXPECT_NEAR(h / w, ratios[i].aspect, 1e-6) << i;
    }
    float aspect = -1;
    // Width 4, height 3 gives height over width, 0.75.
    EXPECT_TRUE(AssignedAspect(4, 3, aspect));
    EXPECT_FLOAT_EQ(0.75f, aspect);
    // A zero width is refused, so the division by the width is never made.
    EXPECT_FALSE(AssignedAspect(0, 3, aspect));
}

TEST(ToolOptionTables, DefaultStampSizes)
{
    // Each case gives a paint mode, a stamp group and a picture index, whether that picture sets a
    // size, and the size it sets.
    const struct {
        int mode, group, index;
        bool set;
        int size;
    } cases[] = {
        {kPaintPen, kStampDefault, 0, true, 3},     {kPaintPen, kStampDefault, 5, true, 10},
        {kPaintEraser, kStampDefault, 2, true, 30}, {kPaintEraser, kStampDefault, 7, true, 50},
        {kPaintBrush, kStampDefault, 0, false, 0},  {kPaintPen, kStampNature, 0, false, 0},
    };
    // For pen and eraser the default group repeats its sizes every four pictures, so index 5 gives
    // the same 10 as index 1 and index 7 the 50 of index 3; the brush and the other groups set
    // nothing.
    for (const auto& c : cases) {
        int size = 0;
        EXPECT_EQ(c.set, DefaultStampSize(c.mode, c.group, c.index, size)) << c.mode << "/" << c.index;
        // The size is checked only when the call reports one; otherwise its value is not part of
        // the rule.
        if (c.set) {
            EXPECT_EQ(c.size, size);
        }
    }
}

TEST(ToolOptionTables, CropFrameResizeFromTopLeft)
{
    RECT frame = {10, 20, 50, 60};
    // The width and height are picture pixels, scaled by the zoom 0.5 and added to the kept
    // top-left corner, then truncated.
    ASSERT_TRUE(ResizeCropFrame(frame, 101, 51, 0.5f));
    EXPECT_EQ(10, frame.left);
    EXPECT_EQ(20, frame.top);
    EXPECT_EQ(60, frame.right);    // trunc(10 + 50.5)
    EXPECT_EQ(45, frame.bottom);   // trunc(20 + 25.5)
    // A frame with no width or height is refused and left exactly as it was.
    RECT empty = {30, 30, 30, 30};
    EXPECT_FALSE(ResizeCropFrame(empty, 100, 100, 1.0f));
    EXPECT_EQ(30, empty.right);
}

TEST(ToolOptionTables, GapsScaleWithTheDpi)
{
    // Gaps scale by dpi / 96: 10 at 144 dpi becomes 15; a dpi of 0 leaves the gap unscaled.
    EXPECT_EQ(10, ScaledGap(10, 96));
    EXPECT_EQ(15, ScaledGap(10, 144));
    EXPECT_EQ(5, ScaledGap(5, 0));
}

// ---- the pictures ----

int StripCells(const std::wstring& path, int cellSide = 0)
{
    // Counts the cells of a picture strip; it gives -1 when the file won't load or the width is
    // not a whole number of cells.
    CZVImage strip;
    if (!strip.Load(path.c_str()))
        return -1;
    // A cell side of 0 means square cells as tall as the strip, so a 240 by 24 strip has 10 cells.
    const int side = cellSide ? cellSide : static_cast<int>(strip.GetHeight());
    // The side > 0 check keeps a zero-height picture from causing a division by zero.
    return side > 0 && strip.GetWidth() % side == 0 ? static_cast<int>(strip.GetWidth()) / side : -1;
}

TEST(ToolOptionPictures, PickerStripsMatchTheirBrushStrips)
{
    // Each stamp group's picker strip, a resource, must have as many pictures as the brush file of
    // that group has cells in the data folder beside the binary.
    int count = 0;
    const StampGroup* groups = StampGroups(count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(groups[i].strip);
        CImageList list;
        ASSERT_TRUE(LoadPngStrip(list, groups[i].strip));
        const int cells = StripCells(BinDir() + L"\\Data\\Editor\\Brushes\\" + groups[i].brushFile);
        // A -1 from StripCells (no file or uneven cells) fails here rather than being compared as
        // a count.
        EXPECT_GT(cells, 0);
        EXPECT_EQ(cells, list.GetImageCount());
    }
    // The border-style and line-end pickers each hold exactly three pictures.
    for (UINT styles : {IDB_BORDER_STYLES, IDB_LINE_ENDS}) {
        CImageList list;
        ASSERT_TRUE(LoadPngStrip(list, styles));
        EXPECT_EQ(3, list.GetImageCount());
    }
}

TEST(ToolOptionPictures, ShapeStripHasACellPerShape)
{
    ShapeLibrary library;
    ASSERT_TRUE(LoadShapeLibrary(library, (BinDir() + L"\\Data\\Editor\\Shapes\\Basic.xml").c_str()));
    ASSERT_FALSE(library.empty());
    // shape.bmp is cut into 24-pixel cells: nine cells ahead of one cell for each shape of the
    // loaded library.
    EXPECT_EQ(9 + static_cast<int>(library.size()), StripCells(BinDir() + L"\\Data\\Editor\\Shapes\\shape.bmp", 24));
}

// Drawn pixels of a strip cell's rows from `top` (counted from the top) to `bottom`, exclusive.
int DrawnInRows(const CZVImage& strip, int cell, int top, int bottom)
{
    // Bitmap rows are counted from the bottom in GetPixelColor's lookup here, so each row counted
    // from the top is turned into h - 1 - y.
    const long h = static_cast<long>(strip.GetHeight());
    int drawn = 0;
    // The cell's columns run from cell * 24 for 24 pixels, so cell 3 covers x from 72 to 95.
    for (long y = top; y < bottom; ++y)
        for (long x = cell * 24; x < cell * 24 + 24; ++x) {
            const RGBQUAD c = strip.GetPixelColor(x, h - 1 - y, false);
            // A pixel counts as drawn when its three channels sum below 720, an average under 240,
            // so white and near-white background is not counted.
            drawn += c.rgbRed + c.rgbGreen + c.rgbBlue < 3 * 240;
        }
    return drawn;
}

TEST(ToolOptionPictures, ShapeStripCellsStandUprightInsideTheirCell)
{
    CZVImage strip;
    ASSERT_TRUE(strip.Load((BinDir() + L"\\Data\\Editor\\Shapes\\shape.bmp").c_str()));
    // Figures that are narrow at their top (the triangles' and the pentagon's point) or at their
    // bottom (the balloon's tail, to the south-west).
    const struct {
        // Each case compares the drawn pixels of the cell's top eight rows with those of its
        // bottom eight rows (16 to 23).
        int kind;
        bool narrowTop;
    } cases[] = {{3, true}, {4, true}, {6, true}, {8, false}};
    // `narrowTop` true means the top band must hold fewer drawn pixels than the bottom band; false
    // means the opposite.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.narrowTop, DrawnInRows(strip, c.kind, 0, 8) < DrawnInRows(strip, c.kind, 16, 24));
    }
    // Every cell shows its figure and keeps its top and bottom rows clear.
    for (int cell = 0; cell < static_cast<int>(strip.GetWidth()) / 24; ++cell) {
        // Rows 1 to 22 must hold more than 20 drawn pixels, and rows 0 and 23 none at all, for
        // every cell the strip's width allows.
        EXPECT_GT(DrawnInRows(strip, cell, 1, 23), 20) << cell;
        EXPECT_EQ(0, DrawnInRows(strip, cell, 0, 1)) << cell;
        EXPECT_EQ(0, DrawnInRows(strip, cell, 23, 24)) << cell;
    }
}

// ---- in the editor frame ----

std::wstring Text(CWnd* wnd, int id = 0)
{
    // With id 0 the window's own caption is read, which is how a dialog's title is checked;
    // otherwise the text of its control with that id.
    CString text;
    if (id)
        wnd->GetDlgItemText(id, text);
    else
        wnd->GetWindowText(text);
    return std::wstring(text);
}

bool Shown(CWnd* dialog, int id)
{
    CWnd* control = dialog->GetDlgItem(id);
    // Only the control's own WS_VISIBLE bit is read, so a control of a hidden dialog can still
    // count as shown; a missing control counts as hidden.
    return control && (control->GetStyle() & WS_VISIBLE) != 0;
}

bool Enabled(CWnd* dialog, int id)
{
    CWnd* control = dialog->GetDlgItem(id);
    // A missing control counts as disabled.
    return control && control->IsWindowEnabled();
}

// Types into an edit: EN_CHANGE follows as after the user's typing.
void Type(CWnd* dialog, int id, int value)
{
    // The value is written as signed text, so a negative number would show its minus sign.
    dialog->SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
}

void Click(CWnd* dialog, int id, bool check)
{
    // The check state is set before BN_CLICKED is sent, so a handler that reads the button sees
    // the new state.
    dialog->CheckDlgButton(id, check ? BST_CHECKED : BST_UNCHECKED);
    // The notice carries the button's own handle as lParam, as a real click's WM_COMMAND does.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
}

// A picker's choice as when made in its pop-up.
void Pick(CWnd* dialog, int index)
{
    CWnd* picker = dialog->GetDlgItem(IDC_OPTION_PICKER);
    // The picker lays its pictures out in rows of GetColumns cells; index 5 in four columns is
    // column 1, row 1.
    const int columns = static_cast<CImageListPicker*>(picker)->GetColumns();
    // The cell is packed and sent to the picker itself as the pop-up's end-of-selection notice, so
    // the picker reports it on to its dialog.
    picker->SendMessage(WM_KQ_PICKER_SELENDOK, static_cast<WPARAM>(picker::PackCell(index % columns, index / columns)));
}

class ToolOptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new frame built from the editor frame's resources.
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        // The app's editor-frame and main-window pointers are aimed at this frame so code that
        // reaches the frame through theApp finds it.
        theApp.m_pEditorFrame = frame;
        theApp.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        // Pending messages are pumped so creation and showing have finished before the bar is
        // checked.
        PumpPending();
        bar = &frame->contextBar;
        // The paint dialog must exist and have a window once the frame is shown, or every test
        // using `bar->paint` would fail later.
        ASSERT_TRUE(bar->paint && bar->paint->m_hWnd);
    }
    void TearDown() override
    {
        while (CMDIChildWnd* child = frame->MDIGetActive())
            child->DestroyWindow();
        // The app's pointers are cleared before the frame goes, so during its destruction theApp
        // no longer points at it.
        theApp.m_pMainWnd = nullptr;
        theApp.m_pEditorFrame = nullptr;
        frame->DestroyWindow();
        // Messages posted during destruction are handled before the next test builds its frame.
        PumpPending();
    }
    CPicEditView* OpenSample()
    {
        if (!frame->OpenFileInEditor((BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()))
            return nullptr;
        // The active MDI child must be a CChildFrame; its view member is the picture's view, and
        // null is returned otherwise.
        auto* child = DYNAMIC_DOWNCAST(CChildFrame, frame->MDIGetActive());
        return child ? &child->view : nullptr;
    }

    CMainFrame* frame = nullptr;
    CDlgEditorContextBar* bar = nullptr;
};

TEST_F(ToolOptionsTest, EachCodeShowsItsDialogInItsMode)
{
    // Each case gives a tool code, the dialog it must show, that dialog's caption, and one control
    // the mode shows and one it hides.
    const struct {
        int code;
        ToolOptionDialog dialog;
        const wchar_t* title;
        int shownId, hiddenId;   // a control the mode shows and one it hides (0: none)
    } cases[] = {
        {0, ToolOptionDialog::Shape, L"Shape Option", IDC_SHAPE_FILL, 0},
        {12, ToolOptionDialog::Crop, nullptr, IDC_CROP_RATIO, 0},
        {14, ToolOptionDialog::Line, L"Line Option", IDC_LINE_END, 0},
        {15, ToolOptionDialog::Paint, L"Brush", IDC_PAINT_AUTO_STEP, IDC_PAINT_TRANSPARENT},
        {16, ToolOptionDialog::Paint, L"Pen", IDC_PAINT_AUTO_STEP, IDC_PAINT_TRANSPARENT},
        {19, ToolOptionDialog::Paint, L"Eraser", IDC_PAINT_TRANSPARENT, 0},
        {30, ToolOptionDialog::Pen, L"Pen size", IDC_PEN_MOSAIC_SLIDER, 0},
        {22, ToolOptionDialog::Pen, L"Pen size", IDC_PEN_SIZE_SLIDER, IDC_PEN_MOSAIC_SLIDER},
        {17, ToolOptionDialog::Pen, L"Pen size", IDC_PEN_SIZE_SLIDER, IDC_PEN_MOSAIC_SLIDER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        bar->ShowToolOptions(c.code);
        EXPECT_EQ(c.dialog, bar->ShownDialog());
        // Exactly one of the five dialogs is visible, and it is the one the code selects.
        for (ToolOptionDialog d : {ToolOptionDialog::Pen, ToolOptionDialog::Paint, ToolOptionDialog::Shape,
                                   ToolOptionDialog::Crop, ToolOptionDialog::Line})
            EXPECT_EQ(d == c.dialog, (bar->DialogOf(d)->GetStyle() & WS_VISIBLE) != 0);
        CWnd* shown = bar->DialogOf(c.dialog);
        // The crop case has no caption to check.
        if (c.title) {
            EXPECT_EQ(std::wstring(c.title), Text(shown));
        }
        EXPECT_TRUE(Shown(shown, c.shownId));
        if (c.hiddenId) {
            EXPECT_FALSE(Shown(shown, c.hiddenId));
        }
        // A code without a row leaves it.
        bar->ShowToolOptions(18);
        // Code 18 has no row, so the dialog shown before it stays shown.
        EXPECT_EQ(c.dialog, bar->ShownDialog());
        EXPECT_TRUE(shown->GetStyle() & WS_VISIBLE);
    }
    // Lay out: every chain's controls in order, nothing overlapping its successor.
    bar->ShowToolOptions(19);
    // With the eraser's paint dialog shown, each layout chain lists control ids left to right,
    // ended by a 0.
    int chains = 0;
    const LayoutChain* chain = LayoutChains(ToolOptionDialog::Paint, chains);
    for (int i = 0; i < chains; ++i)
        for (const int* id = chain[i].ids; id[1]; ++id) {
            // Each neighbouring pair of a chain is compared in screen coordinates, so a control
            // must end at or before the next one's left edge.
            CRect a, b;
            bar->paint->GetDlgItem(id[0])->GetWindowRect(&a);
            bar->paint->GetDlgItem(id[1])->GetWindowRect(&b);
            EXPECT_LE(a.right, b.left) << id[0] << " " << id[1];
        }
}

TEST_F(ToolOptionsTest, StampGroupsLoadTheirStripAndBrushFile)
{
    // Each case gives a tool code, a stamp group id, the brush file that group must load, and the
    // untranslated group name.
    const struct {
        int code, group;
        const wchar_t* file;
        const wchar_t* name;
    } cases[] = {
        {15, kStampDefault, L"Default.png", L"Default"}, {16, kStampDefault, L"Pen.png", L"Default"},
        {19, kStampNature, L"Nature.png", L"Nature"},    {15, kStampAnimals, L"Animals.png", L"Animals"},
        {16, kStampTrack, L"Track.png", L"Track"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bar->ShowToolOptions(c.code);
        // A stamp other than 0 is chosen first, so the reset to stamp 0 on a group change can be
        // seen.
        bar->paint->ChooseStamp(2);
        // The group id is sent as a WM_COMMAND with no notice code, as a menu choice with that id
        // arrives.
        bar->paint->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.group));
        EXPECT_EQ(std::wstring(c.file), std::wstring(frame->GetBrushFile()));
        EXPECT_EQ(0, bar->paint->m_stamp);
        // The group's label shows the name through TranslateString, not the raw name.
        EXPECT_EQ(std::wstring(TranslateString(c.name)), Text(bar->paint.get(), IDC_PAINT_GROUP));
        auto* picker = static_cast<CImageListPicker*>(bar->paint->GetDlgItem(IDC_OPTION_PICKER));
        EXPECT_EQ(StripCells(BinDir() + L"\\Data\\Editor\\Brushes\\" + c.file), picker->GetImageList().GetImageCount());
    }
}

TEST_F(ToolOptionsTest, DefaultGroupPicturesSetThePenAndEraserSize)
{
    for (int code : {16, 19}) {
        bar->ShowToolOptions(code);
        bar->paint->ChooseGroup(kStampDefault);
        // The pen (16) and eraser (19) default pictures set sizes 3, 10, 30 and 50, repeated for
        // pictures 4 to 7.
        const int sizes[8] = {3, 10, 30, 50, 3, 10, 30, 50};
        for (int i = 0; i < 8; ++i) {
            Pick(bar->paint.get(), i);
            EXPECT_EQ(sizes[i], bar->paint->m_size) << code << "/" << i;
            // The picked size reaches both the dialog's member and its size edit.
            EXPECT_EQ(sizes[i], static_cast<int>(bar->paint->GetDlgItemInt(IDC_OPTION_SIZE)));
        }
    }
    // The brush's default group keeps the size.
    bar->ShowToolOptions(15);
    // For the brush a picked default picture leaves the typed size, and that size is kept in the
    // frame's brush settings.
    Type(bar->paint.get(), IDC_OPTION_SIZE, 44);
    Pick(bar->paint.get(), 1);
    EXPECT_EQ(44, frame->toolSettings.brush.size);
}

TEST_F(ToolOptionsTest, PaintAppliesToTheViewAtEachZoom)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    // Each case sets a tool, a zoom and the typed options, then names the brush type, step and
    // opacity byte the view must end with.
    const struct {
        int code;
        float zoom;
        int size;
        bool automatic;
        int step, opacity;
        int kind, wantStep, wantByte;
    } cases[] = {
        {15, 0.5f, 40, true, 9, 100, 1, 10, 255},  {16, 2.0f, 12, false, 7, 50, 2, 7, 128},
        {19, 0.5f, 20, true, 3, 30, 3, 5, 77},     {19, 2.0f, 60, false, 4, 100, 3, 4, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.size);
        view->doc.zoom = c.zoom;
        // The test sends its own command number for each code: 32833 for 15, 32933 for 16, 32941
        // for 19.
        frame->SendMessage(WM_COMMAND, c.code == 15 ? 32833 : c.code == 16 ? 32933 : 32941);
        CDlgEditorPaint* paint = bar->paint.get();
        // The picture first: in the pen and eraser the default group's pictures set the size.
        Pick(paint, 1);
        // The automatic-step box is set before the step is typed, so a typed step counts only when
        // the box is clear.
        Click(paint, IDC_PAINT_AUTO_STEP, c.automatic);
        Type(paint, IDC_PAINT_STEP, c.step);
        Type(paint, IDC_OPTION_SECOND, c.opacity);
        Type(paint, IDC_OPTION_SIZE, c.size);
        // The view's brush type is 1 for the brush, 2 for the pen and 3 for the eraser in these
        // cases.
        EXPECT_EQ(c.kind, view->brushType);
        EXPECT_EQ(c.size, view->brushSize);
        EXPECT_EQ(1, view->stampIndex);
        // Percent becomes a byte: 50 gives 128, 30 gives 77 (76.5 rounded), 100 gives 255.
        EXPECT_EQ(c.wantByte, view->paintOpacity);
        // With automatic step the typed step is not used; in these cases the step is a quarter of
        // the size, 40 giving 10 and 20 giving 5.
        EXPECT_EQ(c.wantStep, view->brushStep);
        // The cursor radius comes from the size and the zoom together, so the same size gives
        // different radii at 0.5 and 2.0.
        EXPECT_EQ(BrushCursorRadius(c.size, c.zoom), view->brushRadius);
        // The step edit is enabled only while automatic step is off.
        EXPECT_EQ(!c.automatic, Enabled(paint, IDC_PAINT_STEP));
        EXPECT_EQ(1, view->brushStale);
    }
    // The eraser's transparent background reaches the view and its record.
    Click(bar->paint.get(), IDC_PAINT_TRANSPARENT, true);
    // The eraser from the last case is still shown, so the transparent box belongs to it.
    EXPECT_EQ(1, view->eraseTransparent);
    EXPECT_EQ(1, frame->toolSettings.eraser.transparentBack);
}

TEST_F(ToolOptionsTest, EveryPercentageSurvivesStoreAndReload)
{
    // Each of the three dialogs is shown once before the loop starts.
    bar->ShowToolOptions(15);
    bar->ShowToolOptions(0);
    bar->ShowToolOptions(14);
    // Each percentage is typed into the brush, shape and line dialogs, then each dialog is shown
    // again so its edit is refilled from the stored value; a percentage the byte conversion loses
    // would read back different.
    for (int p = 0; p <= 100; ++p) {
        bar->ShowToolOptions(15);
        Type(bar->paint.get(), IDC_OPTION_SECOND, p);
        bar->ShowToolOptions(0);
        Type(bar->shape.get(), IDC_OPTION_ALPHA, p);
        bar->ShowToolOptions(14);
        Type(bar->line.get(), IDC_OPTION_ALPHA, p);
        bar->ShowToolOptions(15);
        EXPECT_EQ(p, static_cast<int>(bar->paint->GetDlgItemInt(IDC_OPTION_SECOND))) << p;
        bar->ShowToolOptions(0);
        EXPECT_EQ(p, static_cast<int>(bar->shape->GetDlgItemInt(IDC_OPTION_ALPHA))) << p;
        bar->ShowToolOptions(14);
        EXPECT_EQ(p, static_cast<int>(bar->line->GetDlgItemInt(IDC_OPTION_ALPHA))) << p;
    }
    // The loop ends at 100 percent, so the stored bytes are 255.
    EXPECT_EQ(255, frame->toolSettings.brush.opacity);
    EXPECT_EQ(255, frame->toolSettings.shape.fillAlpha);
}

TEST_F(ToolOptionsTest, OptionsWithoutAPictureAreStoredForTheNextView)
{
    // A preset size is overwritten by the typed one before any view exists.
    frame->toolSettings.brush.size = 50;
    bar->ShowToolOptions(15);
    Type(bar->paint.get(), IDC_OPTION_SIZE, 22);
    EXPECT_EQ(22, frame->toolSettings.brush.size);
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    frame->SendMessage(WM_COMMAND, 32833);
    // The view opened afterwards takes its brush size from the stored settings when the brush
    // command is sent.
    EXPECT_EQ(22, view->brushSize);
}

// The pen's size is applied when its slider is let go, and when a size typed by the user has
// settled; a text set by the program alone applies nothing.
TEST_F(ToolOptionsTest, PenActsOnSliderReleaseAndOnATypedSize)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    frame->SendMessage(WM_COMMAND, 32944);   // sharpen
    const int before = view->brushSize;
    // A text written by the program leaves the view's size as it was.
    Type(bar->pen.get(), IDC_OPTION_SIZE, 77);
    EXPECT_EQ(before, view->brushSize);
    auto* slider = static_cast<CSliderCtrl*>(bar->pen->GetDlgItem(IDC_PEN_SIZE_SLIDER));
    CWnd* edit = bar->pen->GetDlgItem(IDC_OPTION_SIZE);
    // All the text is selected, so the typed keys replace it as a user's typing would.
    edit->SendMessage(EM_SETSEL, 0, -1);
    for (const wchar_t c : std::wstring(L"77"))
        edit->SendMessage(WM_CHAR, c, 1);
    // The typed size reaches the view only once messages are pumped, so the test waits for it.
    EXPECT_TRUE(PumpUntil([&] { return view->brushSize == 77; }));
    EXPECT_EQ(77, slider->GetPos());
    // The typed size is also stored in the frame's retouchSizes[3].
    EXPECT_EQ(77, frame->toolSettings.retouchSizes[3]);
    // SetPos moves the slider without any notice; the release notice built next is what applies
    // the size.
    slider->SetPos(64);
    NMHDR released = {slider->m_hWnd, IDC_PEN_SIZE_SLIDER, static_cast<UINT>(NM_RELEASEDCAPTURE)};
    bar->pen->SendMessage(WM_NOTIFY, IDC_PEN_SIZE_SLIDER, reinterpret_cast<LPARAM>(&released));
    EXPECT_EQ(64, view->brushSize);
    // The step follows the size, a quarter of 64.
    EXPECT_EQ(16, view->brushStep);
    EXPECT_EQ(64, frame->toolSettings.retouchSizes[3]);
    // The released slider's value is written back into the size edit.
    EXPECT_EQ(64, static_cast<int>(bar->pen->GetDlgItemInt(IDC_OPTION_SIZE)));
}

TEST_F(ToolOptionsTest, ShapeRoundRadiusAndFill)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    // Only kind 1 shows the corner radius.
    for (int kind = 0; kind < 4; ++kind) {
        // The shape kind is set in the settings before the dialog is shown, since showing it loads
        // the dialog from them.
        frame->toolSettings.shape.shape = kind;
        bar->ShowToolOptions(0);
        EXPECT_EQ(kind == 1, Shown(bar->shape.get(), IDC_SHAPE_ROUND)) << kind;
        EXPECT_EQ(kind == 1, Shown(bar->shape.get(), IDC_SHAPE_ROUND_LABEL)) << kind;
    }
    // Before any shape has been drawn the settings carry no size: a typed radius is stored as
    // it stands, for the first rounded rectangle.
    frame->toolSettings.shape.shape = SHAPE_ROUNDED_RECT;
    frame->toolSettings.shape.width = 0;
    frame->toolSettings.shape.height = 0;
    bar->ShowToolOptions(0);
    Type(bar->shape.get(), IDC_SHAPE_ROUND, 30);
    EXPECT_EQ(30, frame->toolSettings.shape.cornerRadius);
    // The radius runs to half the smaller side after loading.
    frame->toolSettings.shape.width = 90;
    // With a 90 by 40 shape, half the smaller side is 20, so a typed 500 is stored as 20.
    frame->toolSettings.shape.height = 40;
    bar->ShowToolOptions(0);
    Type(bar->shape.get(), IDC_SHAPE_ROUND, 500);
    EXPECT_EQ(20, frame->toolSettings.shape.cornerRadius);

    // A shape layer, selected, takes the fill at once.
    ShapeSettings s = frame->toolSettings.shape;
    // The copy of the settings becomes an unfilled 80 by 60 rectangle that is added as a layer.
    s.shape = SHAPE_RECTANGLE;
    s.width = 80;
    s.height = 60;
    s.fillOn = 0;
    ASSERT_TRUE(view->AddShapeLayer(s));
    CLayerInfo* layer = view->doc.layers.GetCurrentLayer();
    ASSERT_TRUE(layer && layer->type == LAYER_SHAPE);
    // The settings are loaded from the new layer so the dialog shows its style.
    frame->toolSettings.shape = layer->shape;
    bar->ShowToolOptions(0);
    // The fill colour is disabled while fill is off.
    EXPECT_FALSE(Enabled(bar->shape.get(), IDC_SHAPE_COLOR));
    // The colour is chosen before fill is switched on, so the fill applied to the layer is red.
    bar->shape->ChooseFillColour(RGB(255, 0, 0));
    Click(bar->shape.get(), IDC_SHAPE_FILL, true);
    EXPECT_TRUE(Enabled(bar->shape.get(), IDC_SHAPE_COLOR));
    EXPECT_TRUE(Enabled(bar->shape.get(), IDC_OPTION_ALPHA));
    layer = view->doc.layers.GetCurrentLayer();
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(1, layer->shape.fillOn);
    // (40, 30) is the centre of the 80 by 60 shape; it must be opaque red once the fill is on.
    const RGBQUAD centre = layer->displayed.GetPixelColor(40, 30, true);
    EXPECT_EQ(255, centre.rgbRed);
    EXPECT_EQ(0, centre.rgbGreen);
    EXPECT_EQ(0, centre.rgbBlue);
    EXPECT_EQ(255, centre.rgbReserved);
}

// Keys typed into a box of the shape options change the current shape as one undo step per box,
// however many keys it took; Undo and Redo give the shape its settings back and the boxes show
// them.
TEST_F(ToolOptionsTest, ShapeBoxesTypeOneStepEachAndFollowUndo)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    ShapeSettings s = frame->toolSettings.shape;
    s.shape = SHAPE_RECTANGLE;
    s.width = 80;
    s.height = 60;
    s.outlineWidth = 3;
    s.fillOn = 1;
    s.fillAlpha = 255;
    ASSERT_TRUE(view->AddShapeLayer(s));
    // The layer is found again by its serial after each change, not held as a pointer.
    const uint32_t serial = view->doc.layers.GetCurrentLayer()->serial;
    frame->toolSettings.shape = view->doc.layers.GetCurrentLayer()->shape;
    bar->ShowToolOptions(0);
    // The shape as saved: what is typed now is a step of its own, not a part of the shape's add.
    view->doc.history.MarkSaved();
    CDlgEditorShape* options = bar->shape.get();
    // With `replace` the whole text is selected, else the caret is placed at the end, so keys are
    // appended: "12" after "3" gives 312.
    const auto typeKeys = [&](int id, const wchar_t* keys, bool replace) {
        const HWND box = ::GetDlgItem(options->m_hWnd, id);
        const int length = ::GetWindowTextLengthW(box);
        ::SendMessageW(box, EM_SETSEL, replace ? 0 : length, length);
        for (const wchar_t* key = keys; *key; ++key)
            ::SendMessageW(box, WM_CHAR, *key, 0);
    };
    const auto shape = [&] { return view->doc.layers.GetLayerBySerial(serial)->shape; };
    // The history count before typing; each box must add exactly one step.
    const int steps = view->doc.history.GetCount();
    typeKeys(IDC_OPTION_SIZE, L"12", false);
    // Two keys make one step, and the border becomes 312.
    EXPECT_EQ(312, shape().outlineWidth);
    EXPECT_EQ(steps + 1, view->doc.history.GetCount());
    typeKeys(IDC_OPTION_ALPHA, L"50", true);
    // Only the low byte of fillAlpha is compared; 50 percent is 128.
    EXPECT_EQ(PercentToByte(50), shape().fillAlpha & 0xFF);
    EXPECT_EQ(steps + 2, view->doc.history.GetCount());

    // Each move names a command and the border and alpha percent the shape and both boxes must
    // show after it, in order.
    const struct {
        const char* name;
        UINT command;
        int border, alpha;
    } moves[] = {
        {"undo of the alpha", ID_EDIT_UNDO_STEP, 312, 100},
        {"undo of the border", ID_EDIT_UNDO_STEP, 3, 100},
        {"redo of the border", ID_EDIT_REDO_STEP, 312, 100},
        {"redo of the alpha", ID_EDIT_REDO_STEP, 312, 50},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        frame->SendMessage(WM_COMMAND, m.command);
        EXPECT_EQ(m.border, shape().outlineWidth);
        EXPECT_EQ(PercentToByte(m.alpha), shape().fillAlpha & 0xFF);
        EXPECT_EQ(m.border, static_cast<int>(options->GetDlgItemInt(IDC_OPTION_SIZE)));
        EXPECT_EQ(m.alpha, static_cast<int>(options->GetDlgItemInt(IDC_OPTION_ALPHA)));
    }
    // Typed again after an undo: a new step, the redo step gone.
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
    // After undoing the alpha, typing "4" makes a new step in place of the redo step, so the count
    // is two above the start again.
    typeKeys(IDC_OPTION_SIZE, L"4", true);
    EXPECT_EQ(4, shape().outlineWidth);
    EXPECT_EQ(steps + 2, view->doc.history.GetCount());
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
    // Undoing the new step gives back 312, and the box shows it.
    EXPECT_EQ(312, shape().outlineWidth);
    EXPECT_EQ(312, static_cast<int>(options->GetDlgItemInt(IDC_OPTION_SIZE)));
    view->doc.history.MarkSaved();
}

// A locked shape keeps its style: what is typed into the shape options while it is current
// changes nothing and records nothing.
TEST_F(ToolOptionsTest, ALockedShapeKeepsItsStyle)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    ShapeSettings s = frame->toolSettings.shape;
    s.shape = SHAPE_RECTANGLE;
    s.width = 80;
    s.height = 60;
    s.outlineWidth = 3;
    ASSERT_TRUE(view->AddShapeLayer(s));
    CLayerInfo* layer = view->doc.layers.GetCurrentLayer();
    const uint32_t serial = layer->serial;
    // The current shape layer is locked through the view before the dialog is loaded from it.
    view->OnLayerLocked();
    ASSERT_TRUE(view->doc.layers.GetLayerBySerial(serial)->locked);
    frame->toolSettings.shape = layer->shape;
    bar->ShowToolOptions(0);
    view->doc.history.MarkSaved();
    const int steps = view->doc.history.GetCount();
    // The change count is kept as well as the step count, so a change made without a new step is
    // caught too.
    const uint64_t changes = view->doc.history.GetChangeCount();
    CDlgEditorShape* options = bar->shape.get();
    // All the text is selected and a '9' typed, which would replace the border of 3 if the lock
    // let it through.
    const HWND box = ::GetDlgItem(options->m_hWnd, IDC_OPTION_SIZE);
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    ::SendMessageW(box, WM_CHAR, L'9', 0);
    EXPECT_EQ(3, view->doc.layers.GetLayerBySerial(serial)->shape.outlineWidth);
    EXPECT_EQ(steps, view->doc.history.GetCount());
    EXPECT_EQ(changes, view->doc.history.GetChangeCount());
}

TEST_F(ToolOptionsTest, LineOnlyStores)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    // The test's command for the line tool; the view's size and layer count are read after it.
    frame->SendMessage(WM_COMMAND, 32981);
    const int size = view->brushSize, layers = static_cast<int>(view->doc.layers.layers.size());
    auto* end = static_cast<CComboBox*>(bar->line->GetDlgItem(IDC_LINE_END));
    // SetCurSel sends no CBN_SELCHANGE, so the notice is sent by hand as a user's choice would
    // send it.
    end->SetCurSel(2);
    bar->line->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LINE_END, CBN_SELCHANGE), reinterpret_cast<LPARAM>(end->m_hWnd));
    Type(bar->line.get(), IDC_OPTION_SIZE, 12);
    Type(bar->line.get(), IDC_OPTION_ALPHA, 40);
    EXPECT_EQ(2, frame->toolSettings.line.lineOption);
    EXPECT_EQ(12, frame->toolSettings.line.outlineWidth);
    // 40 percent is stored as the byte 102.
    EXPECT_EQ(102, frame->toolSettings.line.fillAlpha);
    // The line options change the stored settings but neither the view's brush size nor its
    // layers.
    EXPECT_EQ(size, view->brushSize);
    EXPECT_EQ(layers, static_cast<int>(view->doc.layers.layers.size()));
}

// Rows of the middle column that a stroke changed, counted on the background.
int ChangedRowsInTheMiddle(const CZVImage& before, const CZVImage& after)
{
    // Only the middle column is read, so a horizontal stroke across it changes about as many rows
    // as it is wide.
    const long x = static_cast<long>(after.GetWidth()) / 2;
    int rows = 0;
    for (long y = 0; y < static_cast<long>(after.GetHeight()); ++y) {
        const RGBQUAD a = before.GetPixelColor(x, y, false), b = after.GetPixelColor(x, y, false);
        // A row counts as changed when the summed channel differences exceed 60.
        if (std::abs(a.rgbRed - b.rgbRed) + std::abs(a.rgbGreen - b.rgbGreen) + std::abs(a.rgbBlue - b.rgbBlue) > 60)
            ++rows;
    }
    return rows;
}

TEST_F(ToolOptionsTest, StrokesAreAsWideAsTheirOptionsSay)
{
    // The size typed into the tool's options, then a drag by mouse messages across the picture:
    // the brush stamps its round dab, the line draws with the line options, not the shape's.
    const struct {
        // Each case gives a tool command, the dialog it must show, and the width typed into that
        // dialog.
        int command;
        ToolOptionDialog dialog;
        int width;
    } cases[] = {{32833, ToolOptionDialog::Paint, 20}, {32981, ToolOptionDialog::Line, 12}};
    // The brushes are read from the user's data folder, which the program fills at start.
    SeedShippedData((BinDir() + L"\\Data").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CPicEditView* view = OpenSample();
        ASSERT_NE(nullptr, view);
        frame->SendMessage(WM_COMMAND, c.command);
        ASSERT_EQ(c.dialog, bar->ShownDialog());
        Type(bar->DialogOf(c.dialog), IDC_OPTION_SIZE, c.width);
        // The view is painted now so the background's displayed picture is current before it is
        // copied.
        view->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
        const CZVImage before(view->doc.layers.layers[0].displayed);
        const CRect canvas = view->doc.canvasRect;
        const int y = canvas.CenterPoint().y;
        // The drag runs along the canvas's middle row, from 10 pixels inside the left edge to 10
        // inside the right, in steps of 10.
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(canvas.left + 10, y));
        for (int x = canvas.left + 20; x < canvas.right - 10; x += 10)
            view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
        view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(canvas.right - 10, y));
        // The changed rows in the middle column must match the typed width within 3.
        EXPECT_NEAR(c.width, ChangedRowsInTheMiddle(before, view->doc.layers.layers[0].displayed), 3);
        // The view is closed so each case opens the sample anew.
        frame->MDIGetActive()->DestroyWindow();
        PumpPending();
    }
}

// The crop dialog with the ratio dialog's answer given by the test.
class CAnsweredCrop : public CDlgEditorCrop {
public:
    using CDlgEditorCrop::CDlgEditorCrop;
    // By default the ratio question is answered Cancel.
    INT_PTR answer = IDCANCEL;
    unsigned width = 0, height = 0;
    // Writes the test's width and height into the ratio dialog and returns the set answer without
    // showing it.
    INT_PTR AskRatio(CDlgEditorRatio& dialog) override
    {
        dialog.m_width = width;
        dialog.m_height = height;
        return answer;
    }
};

// OK with a box the exchange cannot read ("2." is no whole number) names the box by its label
// and keeps the dialog, the caret in that box; the ratio typed after it is taken.
TEST(DlgEditorRatio, OkOnABoxWithoutAWholeNumberNamesIt)
{
    CDlgEditorRatio dialog;
    // Box texts are collected in g_boxTexts and the boxes answered from g_answers, here a single
    // IDOK.
    testsupport::g_boxTexts.clear();
    testsupport::g_answers = {IDOK};
    bool stayed = false;
    HWND focused = nullptr, width = nullptr;
    UINT_PTR answering = 0;
    // Returns false for a window without the width box, and true once it has acted on the ratio
    // dialog.
    testsupport::ModalStep step([&](HWND window) {
        width = ::GetDlgItem(window, IDC_OPTION_SIZE);
        if (!width)
            return false;
        // The boxes are answered from here on, and only the boxes: not this dialog.
        ::SetPropW(window, L"answered", reinterpret_cast<HANDLE>(1));
        // A thread timer with no window calls AnswerBoxes every 50 ms, so the box raised by the
        // first OK is answered.
        answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        ::SetDlgItemTextW(window, IDC_OPTION_SIZE, L"2.");
        ::SetDlgItemTextW(window, IDC_CROP_HEIGHT, L"3");
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The dialog is read right after the first OK, while it should still be open.
        stayed = ::IsWindow(window) && ::IsWindowVisible(window);
        focused = ::GetFocus();
        ::SetDlgItemTextW(window, IDC_OPTION_SIZE, L"4");
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The second OK, with width 4, closes the dialog with IDOK.
        return true;
    });
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, answering);
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(stayed) << "OK closed the dialog";
    EXPECT_EQ(focused, width);
    // Only the first OK raised a box.
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(testsupport::g_boxTexts[0].find(L"The box \"Width:Height\" holds \"2.\", which is not a whole number."),
              std::wstring::npos)
        << testing::PrintToString(testsupport::g_boxTexts[0]);
    // The second OK's width 4 is taken with the height 3 typed before the first OK.
    EXPECT_EQ(4u, dialog.m_width);
    EXPECT_EQ(3u, dialog.m_height);
}

TEST_F(ToolOptionsTest, CropRatiosSetTheTrackerAspect)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    // The test's command that makes the crop dialog the bar's.
    frame->SendMessage(WM_COMMAND, 31005);
    // A separate crop dialog over the frame's settings, created as a child of the bar, so AskRatio
    // can be answered by the test.
    CAnsweredCrop crop(&frame->toolSettings);
    ASSERT_TRUE(crop.Create(IDD_TOOL_CROP, bar));
    int count = 0;
    const CropRatio* ratios = CropRatios(count);
    auto* list = static_cast<CComboBox*>(crop.GetDlgItem(IDC_CROP_RATIO));
    // Each entry before Assign must set the same aspect in the view's tracker and in the settings.
    for (int i = 0; i < kCropAssign; ++i) {
        list->SetCurSel(i);
        crop.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CROP_RATIO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_hWnd));
        EXPECT_EQ(ratios[i].aspect, view->selectionTracker.GetAspect()) << i;
        EXPECT_EQ(ratios[i].aspect, frame->toolSettings.cropAspect) << i;
    }
    // Assign Ratio: 4:3 takes; a width of 0 or a cancel leaves 16:9 in the list and the tracker.
    const struct {
        // Each ask gives the answer, the width and height returned, the aspect the tracker must
        // keep, and the list item left selected.
        INT_PTR answer;
        unsigned w, h;
        float aspect;
        int item;
    } asks[] = {{IDOK, 0, 3, 0.5625f, 8}, {IDCANCEL, 4, 3, 0.5625f, 8}, {IDOK, 4, 3, 0.75f, kCropAssign}};
    // The loop above left item 8, 16:9, selected; a refused width or a cancel returns the list to
    // it, while an accepted 4:3 keeps Assign.
    for (const auto& a : asks) {
        crop.answer = a.answer;
        crop.width = a.w;
        crop.height = a.h;
        list->SetCurSel(kCropAssign);
        crop.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CROP_RATIO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_hWnd));
        EXPECT_FLOAT_EQ(a.aspect, view->selectionTracker.GetAspect());
        EXPECT_EQ(a.item, list->GetCurSel());
    }
    // Shown again, the list and the tracker are free together.
    crop.UpdateTexts();
    // UpdateTexts puts the list back on item 0 and frees the tracker.
    EXPECT_EQ(0, list->GetCurSel());
    EXPECT_EQ(0.0f, view->selectionTracker.GetAspect());
    crop.DestroyWindow();
}

TEST_F(ToolOptionsTest, CropEditsResizeTheFrameButTheViewsWritesDoNot)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    frame->SendMessage(WM_COMMAND, 31005);
    CDlgEditorCrop* crop = bar->crop.get();
    // -1 is the fixed width before any crop size is set.
    EXPECT_EQ(-1, frame->GetFixedCropWidth());
    view->doc.zoom = 0.5f;
    // An empty frame is untouched.
    view->selectionTracker.m_rect.SetRect(30, 40, 30, 40);
    // A frame with no width or height is left as it is even when a width is typed.
    Type(crop, IDC_OPTION_SIZE, 100);
    EXPECT_EQ(CRect(30, 40, 30, 40), view->selectionTracker.m_rect);
    // The user's edits: from the top-left at the zoom.
    view->selectionTracker.m_rect.SetRect(30, 40, 80, 90);
    Type(crop, IDC_OPTION_SIZE, 101);
    Type(crop, IDC_CROP_HEIGHT, 61);
    // At zoom 0.5 a typed width of 101 gives 50.5, so the right edge is trunc(30 + 50.5) = 80; a
    // height of 61 gives bottom trunc(40 + 30.5) = 70.
    EXPECT_EQ(CRect(30, 40, 80, 70), view->selectionTracker.m_rect);
    EXPECT_EQ(101, frame->GetFixedCropWidth());
    EXPECT_EQ(61, frame->GetFixedCropHeight());
    // The edited frame is the one the view keeps when its canvas moves or resizes.
    view->CanvasToTrackerRect();
    // CanvasToTrackerRect gives back the same frame.
    EXPECT_EQ(CRect(30, 40, 80, 70), view->selectionTracker.m_rect);
    // The view writing the dragged size (as its mouse notice does) leaves the frame where the
    // mouse put it, at a zoom where the size would not come back exactly.
    view->doc.zoom = 0.3f;
    // At zoom 0.3, 333 by 223 would scale to 99.9 by 66.9, which does not match the 100 by 67
    // frame.
    view->selectionTracker.m_rect.SetRect(10, 10, 110, 77);
    // SetCropFields writes the fields and the stored size but does not move the frame.
    frame->SetCropFields(333, 223);
    EXPECT_EQ(CRect(10, 10, 110, 77), view->selectionTracker.m_rect);
    EXPECT_EQ(333, frame->GetFixedCropWidth());
    EXPECT_EQ(L"333", Text(crop, IDC_OPTION_SIZE));
}

TEST_F(ToolOptionsTest, CropOkCropsAndCancelEmptiesTheFrame)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    frame->SendMessage(WM_COMMAND, 31005);
    CDlgEditorCrop* crop = bar->crop.get();
    view->selectionTracker.m_rect.SetRect(20, 20, 60, 50);
    // Cancel empties the frame.
    crop->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_TRUE(view->selectionTracker.m_rect.IsRectEmpty());

    const float zoom = view->doc.zoom;
    // A 120 by 80 frame in picture pixels, scaled by the view's zoom and placed 10 pixels inside
    // the canvas.
    const RECT frameRect = {view->doc.canvasRect.left + 10, view->doc.canvasRect.top + 10,
                            view->doc.canvasRect.left + 10 + static_cast<LONG>(120 * zoom),
                            view->doc.canvasRect.top + 10 + static_cast<LONG>(80 * zoom)};
    view->selectionTracker.m_rect = frameRect;
    view->OnMouseNotify(EditTool::Crop, MK_LBUTTON, frameRect.right, frameRect.bottom);   // the drag's size into the edits
    const int width = frame->GetFixedCropWidth(), height = frame->GetFixedCropHeight();
    ASSERT_GT(width, 0);
    // OK crops the background to the stored width and height and empties the frame.
    crop->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    CLayerInfo* background = view->doc.layers.GetLayer(0);
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(width, static_cast<int>(background->displayed.GetWidth()));
    EXPECT_EQ(height, static_cast<int>(background->displayed.GetHeight()));
    EXPECT_TRUE(view->selectionTracker.m_rect.IsRectEmpty());
}

// The sizes the crop options and the status bar show, and OK's crop, are the frame's as the
// drag left it: the band drawn by the tracker's own loop with a last move, a release past the
// last move, and a handle dragged after it.
TEST_F(ToolOptionsTest, CropSizesAreTheFramesAtTheRelease)
{
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    frame->SendMessage(WM_COMMAND, 31005);
    CDlgEditorCrop* crop = bar->crop.get();
    const CRect canvas = view->doc.canvasRect;
    // Screen pixels are turned into picture pixels by 1 / fitZoom, or taken as they are when
    // fitZoom is not positive.
    const float s = view->doc.fitZoom > 0.0f ? 1.0f / view->doc.fitZoom : 1.0f;
    const struct {
        const char* name;
        bool handle;                 // the press on the band's bottom-right handle
        std::vector<CPoint> moves;   // from the canvas's top-left
        CPoint release;
    } cases[] = {{"one quick move, the first band", false, {{150, 120}}, {150, 120}},
                 {"steps and a final quick move", false, {{20, 20}, {60, 90}, {90, 200}}, {90, 200}},
                 {"released past the last move", false, {{40, 30}, {70, 80}}, {160, 140}},
                 {"a handle dragged", true, {{150, 140}}, {170, 180}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPoint press(canvas.left + 10, canvas.top + 10);
        if (c.handle) {
            // The handle case presses on the bottom-right corner of the band the previous case
            // left, which must hit a handle and not the middle.
            press = view->selectionTracker.m_rect.BottomRight();
            ASSERT_NE(CZVRectTracker::hitNothing, view->selectionTracker.HitTest(press));
            ASSERT_NE(CZVRectTracker::hitMiddle, view->selectionTracker.HitTest(press));
        } else {
            // The other cases clear the frame so the press starts a new band.
            view->selectionTracker.m_rect.SetRectEmpty();
        }
        for (const CPoint& m : c.moves)
            view->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(canvas.left + m.x, canvas.top + m.y));
        // The moves and the release are posted before the press is sent; the press's handler runs
        // the tracker's loop, which takes them from the queue, so the whole drag ends inside
        // SendMessage.
        view->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(canvas.left + c.release.x, canvas.top + c.release.y));
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        const CRect band = view->selectionTracker.m_rect;
        // The band ends at the release point, even where the release lies past the last move.
        EXPECT_EQ(canvas.left + c.release.x, band.right);
        EXPECT_EQ(canvas.top + c.release.y, band.bottom);
        const int width = frame->GetFixedCropWidth(), height = frame->GetFixedCropHeight();
        // The stored size is the band's size in picture pixels within 1, and the size edit shows
        // the stored width.
        EXPECT_NEAR(band.Width() * s, width, 1.0);
        EXPECT_NEAR(band.Height() * s, height, 1.0);
        EXPECT_EQ(std::to_wstring(width), Text(crop, IDC_OPTION_SIZE));
        // The status bar's rectangle field must hold "(W=width,H=height," with the stored size.
        const std::wstring status = frame->statusBar.FindElement(ID_STATUS_RECT)->GetText();
        EXPECT_NE(std::wstring::npos, status.find(L"(W=" + std::to_wstring(width) + L",H=" + std::to_wstring(height) + L","))
            << testing::PrintToString(status);
    }
    // OK after the last case crops the background to the size that case stored.
    crop->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    const int width = frame->GetFixedCropWidth(), height = frame->GetFixedCropHeight();
    CLayerInfo* background = view->doc.layers.GetLayer(0);
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(width, static_cast<int>(background->displayed.GetWidth()));
    EXPECT_EQ(height, static_cast<int>(background->displayed.GetHeight()));
}

TEST_F(ToolOptionsTest, ShapeCommandsFromTheViewShowTheShapeOptions)
{
    // With no view open, the bar stays hidden.
    frame->ShowShapeToolOptions();
    EXPECT_FALSE(bar->IsVisible());
    CPicEditView* view = OpenSample();
    ASSERT_NE(nullptr, view);
    // A view and a tool command come first, so the call below has a view to show the shape options
    // for.
    frame->SendMessage(WM_COMMAND, 32833);
    frame->ShowShapeToolOptions();
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(ToolOptionDialog::Shape, bar->ShownDialog());
    // The view's framesShown counter is 1 after the call.
    EXPECT_EQ(1, view->framesShown);
}

} // namespace
