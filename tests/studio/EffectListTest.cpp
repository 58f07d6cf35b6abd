// The effect preset lists: the preset reader over small files, the dialog each command opens,
// the preview thread of a list window, the image list's items, and presets applied in a real
// editor frame (through recording dialogs, and once through the real dialog).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "EditorDialogs.h"
#include "EffectPresets.h"
#include "KQEffectListView.h"
#include "LayerInfo.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "SamePicturePixels.h"
#include "StartupTables.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "WordArtText.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;

// Test application object for this file: its constructor sets the registry key and the context
// menus, in that order, before any test makes a window.
class CListTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CListTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
// Lives for the whole run, so state set on it, such as m_sampleImage loaded by EditorPresetTest,
// carries over from one test to the next.
CListTestApp theApp;

std::wstring TempPath(const wchar_t* name)
{
    // GetTempPathW returns the folder with a trailing backslash, so the name is appended directly.
    // For example, "fields.xml" becomes "<temp>\lumivo-presets-fields.xml", and each run writes
    // over the same file.
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"lumivo-presets-" + name;
}

// The text as UTF-8 with a byte-order mark, or as UTF-16 little-endian with one.
std::wstring WriteFile(const wchar_t* name, const std::wstring& text, bool utf16)
{
    const std::wstring path = TempPath(name);
    std::string bytes;
    if (utf16) {
        // UTF-16: the byte-order mark, then each wchar_t as low byte then high byte. For example,
        // U+51B7 is written as B7 51.
        bytes = "\xFF\xFE";
        for (wchar_t c : text) {
            bytes += char(c & 0xFF);
            bytes += char((c >> 8) & 0xFF);
        }
    } else {
        // The first call only measures the UTF-8 length; the second fills a buffer of exactly that
        // size.
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
        std::string utf8(size_t(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &utf8[0], size, nullptr, nullptr);
        bytes = "\xEF\xBB\xBF" + utf8;
    }
    // If the file cannot be opened, the path is still returned, so the reader's own failure shows
    // up in the test rather than here.
    if (FILE* out = _wfopen(path.c_str(), L"wb")) {
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
    }
    return path;
}

// The XML declaration, then the effects between opening and closing tags of the root. The root can
// be changed so a test can offer a file the reader must reject.
std::wstring PresetXml(const std::wstring& effects, const wchar_t* root = L"Effects")
{
    return std::wstring(L"<?xml version=\"1.0\"?>\n<") + root + L">" + effects + L"</" + root + L">\n";
}

// ---- the reader ----

TEST(EffectPresetReader, FieldsAliasesAndValuesCarriedOver)
{
    const std::wstring xml = PresetXml(
        // The first element names little: the rest starts cleared.
        L"<Effect><Name>First</Name></Effect>"
        L"<Effect><Command>8</Command><Name>Sepia</Name><Red>1</Red><Brightness>2</Brightness><Colorspace>3</Colorspace>"
        L"<Green>-4</Green><Blue>5x</Blue><Alpha>255</Alpha><Reserved>6</Reserved><Saturation>7</Saturation><Blend>0.75</Blend></Effect>"
        // No name, no green, no digits for blue, Brightness alone.
        L"<Effect><Command>12</Command><Brightness>20</Brightness><Blue>none</Blue><Reserved>9</Reserved></Effect>"
        L"<Effect><Command>1</Command><Name>\u51b7\u8272</Name><Red>30</Red></Effect>");
    // The same text in both encodings must read to the same table, so the expected rows are
    // shared.
    for (bool utf16 : {false, true}) {
        SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
        // Three entries up front: the reader must replace the table, since four presets come back,
        // not seven.
        std::vector<EffectPreset> presets(3);
        ASSERT_TRUE(LoadEffectPresets(WriteFile(L"fields.xml", xml, utf16).c_str(), presets));
        ASSERT_EQ(presets.size(), 4u);
        // Expected rows. A field missing from an element keeps the previous element's value. Where
        // several aliases appear, the last one wins: Red 1, Brightness 2, Colorspace 3 leave
        // value1 at 3, and Reserved 6, Saturation 7 leave value5 at 7. Text with no leading digits
        // reads as 0: "5x" gives 5 and "none" gives 0.
        const struct {
            int command;
            const wchar_t* name;
            int v1, v2, v3, v4, v5;
            float blend;
        } expected[] = {
            {0, L"First", 0, 0, 0, 0, 0, 0.0f},
            {8, L"Sepia", 3, -4, 5, 255, 7, 0.75f},
            {12, L"Sepia", 20, -4, 0, 255, 9, 0.75f},
            {1, L"\u51b7\u8272", 30, -4, 0, 255, 9, 0.75f},
        };
        for (size_t i = 0; i < presets.size(); ++i) {
            const EffectPreset& p = presets[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(p.command, expected[i].command);
            EXPECT_EQ(p.name, expected[i].name);
            EXPECT_EQ(std::vector<int>({p.value1, p.value2, p.value3, p.value4, p.value5}),
                      std::vector<int>({expected[i].v1, expected[i].v2, expected[i].v3, expected[i].v4, expected[i].v5}));
            EXPECT_FLOAT_EQ(p.blend, expected[i].blend);
        }
    }
}

// A missing file, a wrong root and a truncated document each make the reader return false and
// leave the table empty, even though it held two entries before.
TEST(EffectPresetReader, UnreadableFilesLeaveAnEmptyTable)
{
    const std::wstring wrongRoot = WriteFile(L"root.xml", PresetXml(L"<Effect><Command>2</Command></Effect>", L"Filters"), false);
    const std::wstring broken = WriteFile(L"broken.xml", L"<Effects><Effect>", false);
    for (const std::wstring& path : {TempPath(L"missing.xml"), wrongRoot, broken}) {
        std::vector<EffectPreset> presets(2);
        EXPECT_FALSE(LoadEffectPresets(path.c_str(), presets)) << path.c_str();
        EXPECT_TRUE(presets.empty());
    }
}

// The two shipped files together must cover every command from 1 to 42, and each name must
// translate to non-empty text.
TEST(EffectPresetReader, ShippedFilesHoldEveryCommand)
{
    std::set<int> commands;
    for (const wchar_t* file : {L"Basic.xml", L"Filter.xml"}) {
        std::vector<EffectPreset> presets;
        ASSERT_TRUE(LoadEffectPresets((BinDir() + L"\\Data\\Editor\\Filter\\" + file).c_str(), presets));
        EXPECT_FALSE(presets.empty());
        for (const EffectPreset& p : presets) {
            commands.insert(p.command);
            EXPECT_STRNE(TranslateString(p.name.c_str()), L"");
        }
    }
    // The set holds each command once, so a count of 1 means the command is present; duplicates
    // across the files are not counted.
    for (int command = 1; command <= 42; ++command)
        EXPECT_EQ(commands.count(command), 1u) << "no preset of command " << command;
}

// ---- the dialog of each command ----

// The fields the record's kind reads.
std::vector<double> DialogFields(const EffectRecord& r)
{
    // Flattens the fields of the record's kind into one vector, so a whole dialog compares in a
    // single EXPECT_EQ. Kinds not listed give an empty vector.
    switch (r.kind) {
    case EditorDialog::EffectProcessing: {
        const ProcessingValues& v = r.processing.values;
        return {double(r.processing.effectIndex), double(r.processing.autoClose), double(v.p1), double(v.p2), double(v.p3),
                double(v.p4), double(v.p5), v.d1, v.d2};
    }
    case EditorDialog::EffectOneOption: return {double(r.oneOption.effectIndex), double(r.oneOption.value)};
    case EditorDialog::EffectTwoOption:
        return {double(r.twoOption.effectIndex), double(r.twoOption.firstValue), double(r.twoOption.secondValue)};
    case EditorDialog::EffectSupernova: return {double(r.supernova.x), double(r.supernova.y), double(r.supernova.radius)};
    case EditorDialog::EffectLensFlare: return {double(r.lensFlare.x), double(r.lensFlare.y)};
    case EditorDialog::EffectBlinds: return {double(r.blinds.width)};
    case EditorDialog::EffectSelectiveFocus:
        return {double(r.selectiveFocus.firstValue), double(r.selectiveFocus.secondValue), double(r.selectiveFocus.mode)};
    default: return {};
    }
}

TEST(EffectPresetCommands, EachCommandOpensItsDialogWithThePresetsValues)
{
    typedef EditorDialog D;
    // Short aliases keep the table of rows below readable.
    const D P = D::EffectProcessing, O = D::EffectOneOption, T = D::EffectTwoOption;
    // Values 11, 22, 33, 44, 55 on a canvas of 300 x 200 (m = 200). Processing rows: index,
    // auto-close, p1..p5, d1, d2.
    const struct {
        int command;
        EditorDialog kind;
        std::vector<double> fields;
    } rows[] = {
        {1, P, {2, 0, 11, 22, 33, 0, 0, 0, 0}},   {2, P, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, P, {1, 0, 0, 0, 0, 0, 0, 0, 0}},      {4, P, {3, 0, 0, 0, 0, 0, 55, 0, 0}},
        {5, P, {4, 0, 0, 0, 0, 0, 55, 0, 0}},     {6, P, {5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {7, P, {6, 0, 0, 0, 0, 0, 55, 0, 0}},     {8, P, {7, 0, 11, 22, 33, 44, 55, 0, 0}},
        {9, P, {8, 0, 0, 0, 0, 0, 0, 0, 0}},      {10, P, {9, 0, 0, 0, 0, 0, 0, 0, 0}},
        {11, P, {10, 0, 0, 0, 0, 0, 55, 0, 0}},   {12, P, {11, 0, 11, 0, 0, 0, 55, 0, 0}},
        {13, P, {12, 0, 11, 0, 0, 0, 55, 0, 0}},  {14, O, {2, 3}},
        {15, T, {0, 20, 0}},                      {16, O, {0, 10}},
        {17, O, {1, 30}},                         {18, D::EffectSupernova, {20, 180, 10}},
        {19, D::EffectLensFlare, {280, 180}},     {20, D::EffectBlinds, {20}},
        {21, T, {2, 50, 20}},                     {22, O, {6, 10}},
        {23, T, {1, 25, 128}},                    {24, O, {8, 10}},
        {25, O, {3, 10}},                         {26, O, {4, 50}},
        {27, O, {7, 3}},                          {28, P, {13, 0, 0, 0, 0, 0, 55, 0, 0}},
        {29, P, {14, 0, 0, 0, 0, 0, 55, 0, 0}},   {30, T, {3, 30, 30}},
        {31, O, {9, 100}},                        {32, T, {4, 20, 200}},
        {33, T, {5, 6, 6}},                       {34, T, {6, 38, 15}},
        {36, T, {7, 0, 0}},                       {37, T, {8, 0, 0}},
        {38, P, {15, 0, 0, 0, 0, 0, 0, 4.0, 8.0}}, {39, O, {11, 1}},
        {40, D::EffectSelectiveFocus, {55, 0, 0}}, {41, T, {9, 4, 20}},
        {42, T, {10, 5, 3}},
    };
    // One preset is reused: only its command changes per row, so every row sees the same five
    // values.
    EffectPreset preset;
    preset.value1 = 11, preset.value2 = 22, preset.value3 = 33, preset.value4 = 44, preset.value5 = 55;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        preset.command = row.command;
        EffectRecord record;
        // PresetDialogRecord fills the record and returns true only for commands that open a
        // dialog.
        ASSERT_TRUE(PresetDialogRecord(preset, 300, 200, record));
        EXPECT_EQ(record.kind, row.kind);
        EXPECT_EQ(DialogFields(record), row.fields);
    }
    // The plain picture and unknown commands open nothing; an empty canvas divides by nothing.
    for (int command : {35, 0, 43, -1}) {
        preset.command = command;
        EffectRecord record;
        EXPECT_FALSE(PresetDialogRecord(preset, 300, 200, record)) << command;
    }
    // Command 18 on a 0 x 0 canvas still opens its dialog, with every derived field at 0.
    preset.command = 18;
    EffectRecord empty;
    EXPECT_TRUE(PresetDialogRecord(preset, 0, 0, empty));
    EXPECT_EQ(DialogFields(empty), (std::vector<double>{0, 0, 0}));
}

// ---- the image list ----

class CountingList : public CKQImageListView {
public:
    // Records every selection notice as an (index, selected) pair, so the test can count exactly
    // which state changes produce one.
    void OnItemSelStateChanged(int index, bool selected) override { changes.push_back({index, selected}); }
    std::vector<std::pair<int, bool>> changes;
};

TEST(ImageList, RangeAndSelectionNotices)
{
    CountingList list;
    // No picture of its own, so GetItem must report the list's loading image for this item.
    list.AppendItem(L"a", nullptr);
    list.AppendItem(L"b", std::make_unique<CKQImageFile>());
    KQ_PIC_LIST_ITEM item = {};
    // -1 and 2 both lie outside a list of two items: nothing is read or changed, and the state
    // reads as 0.
    for (int index : {-1, 2}) {
        EXPECT_FALSE(list.GetItem(index, &item)) << index;
        EXPECT_FALSE(list.SetItemState(index, KQLS_SELECTED, 0)) << index;
        EXPECT_EQ(list.GetItemState(index), 0u);
    }
    ASSERT_TRUE(list.GetItem(0, &item));
    EXPECT_EQ(item.pImage, list.GetLoadingImage());   // no picture of its own yet
    EXPECT_STREQ(item.strText.GetString(), L"a");
    EXPECT_TRUE(list.SetItemState(1, KQLS_SELECTED | KQLS_FAVORITE, 0));
    EXPECT_TRUE(list.SetItemState(1, KQLS_SELECTED, KQLS_FAVORITE));   // bit 0 stays: no notice
    EXPECT_TRUE(list.SetItemState(1, 0, KQLS_SELECTED));
    // Only the select at 244 and the deselect at 246 changed the selected bit, so there are
    // exactly two notices.
    EXPECT_EQ(list.changes, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
    EXPECT_EQ(list.GetItemCount(), 2);
    // Set by hand so that the reset done by RemoveAllItem can be seen.
    list.m_nHover = 1;   // where the pointer left it
    list.RemoveAllItem();
    EXPECT_EQ(list.GetItemCount(), 0);
    // An emptied list keeps neither the hover nor its scroll place.
    EXPECT_EQ(list.m_nHover, -1);
    EXPECT_TRUE(list.m_bStartAtTop);
}

// ---- the preview thread ----

// A file of `count` presets going round grey, negative and the plain picture.
std::wstring CyclePresets(int count)
{
    // Entries cycle by i % 3: 0 grey, 1 negative, 2 plain. For example, count 4 gives Gray,
    // Negative, Original, Gray. The file name includes the count, so files of different sizes do
    // not overwrite each other.
    static const wchar_t* const kinds[] = {L"<Command>2</Command><Name>Gray</Name>", L"<Command>3</Command><Name>Negative</Name>",
                                           L"<Command>35</Command><Name>Original</Name>"};
    std::wstring effects;
    for (int i = 0; i < count; ++i)
        effects += std::wstring(L"<Effect>") + kinds[i % 3] + L"</Effect>";
    return WriteFile((L"cycle" + std::to_wstring(count) + L".xml").c_str(), PresetXml(effects), false);
}

// Each test gets the sample picture and a fresh top-level list window of 320 x 400, with no
// parent.
class PreviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(picture.Load((BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()));
        list = std::make_unique<CKQEffectListView>();
        ASSERT_TRUE(list->CreateEx(0, nullptr, L"presets", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 400), nullptr, 0));
    }
    void TearDown() override
    {
        // The window is destroyed before the object is freed. A test that already destroyed and
        // reset the list skips both steps.
        if (list && list->m_hWnd)
            list->DestroyWindow();
        list.reset();
        // Runs the messages that the destroy and the preview thread left queued, so they do not
        // reach the next test.
        PumpPending();
    }
    bool WaitForPreviews(int count)
    {
        // Done when the thread flag is clear and the list holds one item per preset, with a limit
        // of 30 seconds.
        return PumpUntil([&] { return !list->m_bPreviewRunning && list->GetItemCount() == count; }, 30000);
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < list->GetItemCount(); ++i)
            names.push_back(list->GetItemText(i).GetString());
        return names;
    }
    CZVImage picture;
    std::unique_ptr<CKQEffectListView> list;
};

TEST_F(PreviewTest, OnePreviewPerPresetMadeFromTheReducedPicture)
{
    ASSERT_TRUE(list->LoadPresets(CyclePresets(3).c_str()));
    list->StartPreviewThreadFrom(&picture);
    ASSERT_TRUE(WaitForPreviews(3));
    EXPECT_EQ(list->m_previewSource.GetWidth(), DWORD(list->m_nThumbWidth));
    // The reduced source is the thumb width wide and keeps the picture's proportions, with the
    // division truncating. For example, 1200 x 800 at a thumb width of 150 gives a height of 100.
    EXPECT_EQ(list->m_previewSource.GetHeight(), DWORD(picture.GetHeight() * list->m_nThumbWidth / picture.GetWidth()));
    KQ_PIC_LIST_ITEM gray = {}, negative = {}, plain = {};
    ASSERT_TRUE(list->GetItem(0, &gray) && list->GetItem(1, &negative) && list->GetItem(2, &plain));
    // The plain preset's preview is the reduced source itself, pixel for pixel.
    EXPECT_TRUE(SamePicturePixels(*plain.pImage, list->m_previewSource));
    const RGBQUAD p = plain.pImage->GetPixelColor(30, 20), n = negative.pImage->GetPixelColor(30, 20),
                  g = gray.pImage->GetPixelColor(30, 20);
    // At (30, 20), the negative's channels are 255 minus the plain preview's, and the grey
    // preview's three channels are equal.
    EXPECT_EQ(std::vector<int>({n.rgbRed, n.rgbGreen, n.rgbBlue}), std::vector<int>({255 - p.rgbRed, 255 - p.rgbGreen, 255 - p.rgbBlue}));
    EXPECT_TRUE(g.rgbRed == g.rgbGreen && g.rgbGreen == g.rgbBlue);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{std::wstring(TranslateString(L"Gray")), std::wstring(TranslateString(L"Negative")),
                                                   std::wstring(TranslateString(L"Original"))}));

    // An empty picture keeps the source the previews come from.
    CZVImage empty;
    list->StartPreviewThreadFrom(&empty);
    // The previews are still rebuilt, three of them, from the source kept before.
    ASSERT_TRUE(WaitForPreviews(3));
    EXPECT_EQ(list->m_previewSource.GetWidth(), DWORD(list->m_nThumbWidth));
}

TEST_F(PreviewTest, RestartWhileRunningRebuildsFromTheFirstPreset)
{
    // 500 presets, so the thread is surely still running when it is started again after five
    // items.
    ASSERT_TRUE(list->LoadPresets(CyclePresets(500).c_str()));
    list->StartPreviewThreadFrom(&picture);
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() >= 5; }));
    list->StartPreviewThreadFrom(&picture);
    // Every name must follow the cycle from index 0. Items left over from the first run would
    // break the pattern.
    ASSERT_TRUE(WaitForPreviews(500));
    const std::vector<std::wstring> names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(names[i], std::wstring(TranslateString(i % 3 == 0 ? L"Gray" : i % 3 == 1 ? L"Negative" : L"Original"))) << i;
    // New presets while the thread runs replace the old ones only after it stopped.
    list->StartPreviewThreadFrom(&picture);
    // The list holds the four new presets as soon as LoadPresets returns, even though a run was
    // just started.
    ASSERT_TRUE(list->LoadPresets(CyclePresets(4).c_str()));
    EXPECT_EQ(list->m_presets.size(), 4u);
    list->StartPreviewThreadFrom(&picture);
    ASSERT_TRUE(WaitForPreviews(4));
    // A list destroyed while its previews run stops them.
    ASSERT_TRUE(list->LoadPresets(CyclePresets(500).c_str()));
    // Destroyed mid-run, with no wait. TearDown then finds the list already reset.
    list->StartPreviewThreadFrom(&picture);
    list->DestroyWindow();
    list.reset();
}

// ---- presets applied in the editor ----

class RecordingDialogs : public EditorDialogs {
public:
    // Every dialog counts as available. Each effect dialog is recorded as a copy of its record and
    // answered with answer, Cancelled unless a test changes it, so no effect is applied.
    bool IsAvailable(EditorDialog) const override { return true; }
    DialogResult Effect(CPicEditView&, EffectRecord& record) override
    {
        opened.push_back(record);
        return answer;
    }
    DialogResult answer = DialogResult::Cancelled;
    std::vector<EffectRecord> opened;
};

// Presses a button of the next dialog that shows on this thread.
UINT_PTR g_pressTimer = 0;
int g_pressButton = IDCANCEL;
// Callback for EnumThreadWindows. It skips windows that are not of the standard dialog class,
// hidden windows and disabled windows. On the first match it stops the timer, so only one press is
// made, then posts a click on the chosen button. Returning FALSE ends the enumeration.
BOOL CALLBACK PressInDialog(HWND window, LPARAM)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (wcscmp(name, L"#32770") != 0 || !::IsWindowVisible(window) || !::IsWindowEnabled(window))
        return TRUE;
    ::KillTimer(nullptr, g_pressTimer);
    g_pressTimer = 0;
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(g_pressButton, BN_CLICKED), LPARAM(::GetDlgItem(window, g_pressButton)));
    return FALSE;
}
void CALLBACK LookForDialog(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), PressInDialog, 0);
}
void PressWhenShown(int button)
{
    g_pressButton = button;
    // A thread timer with no window: its callback runs from any message loop on this thread,
    // including the modal loop of the dialog being waited for. The press must therefore be armed
    // before the call that shows the dialog.
    g_pressTimer = ::SetTimer(nullptr, 0, 50, LookForDialog);
}

class EditorPresetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The recording dialogs replace the ones in use; the previous ones are kept and restored
        // in TearDown.
        before = SetEditorDialogs(&dialogs);
        // The panes read their presets from the user's data folder, which the program fills.
        SeedShippedData((BinDir() + L"\\Data").c_str());
        // As the program loads it at start: the picture the presets show before any is open.
        if (!theApp.m_sampleImage.IsValid()) {
            ASSERT_TRUE(theApp.m_sampleImage.LoadFile((BinDir() + L"\\Data\\Sample\\Effect.webp").c_str()));
        }
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        theApp.m_pEditorFrame = frame;
        theApp.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        PumpPending();
        list = &frame->mainBar.list;
        // The main pane must have read its presets while the frame was being made.
        ASSERT_FALSE(list->m_presets.empty());
    }
    void TearDown() override
    {
        // A press still armed would otherwise fire during a later test.
        if (g_pressTimer)
            ::KillTimer(nullptr, g_pressTimer);
        g_pressTimer = 0;
        // Picture windows go first, while the frame is still whole.
        while (CMDIChildWnd* child = frame->MDIGetActive())
            child->DestroyWindow();
        // Cleared before the destroy: MFC posts WM_QUIT when the main window is destroyed, which
        // would end later tests' message loops.
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pEditorFrame = nullptr;
        PumpPending();
        SetEditorDialogs(before);
    }
    CPicEditView* Open()
    {
        // Null if the file could not be opened; otherwise the view that opening made active.
        if (!frame->OpenFileInEditor((BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()))
            return nullptr;
        return CMainFrame::ActiveEditView();
    }
    // The preset of the command in the "Main" pane, or in the given one.
    int IndexOf(int command, CKQEffectListView* in = nullptr)
    {
        // Index of the first preset with that command in the pane, or -1 if there is none. -1 is a
        // value OnItemSingleSelected rejects.
        const std::vector<EffectPreset>& presets = (in ? in : list)->m_presets;
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].command == command)
                return int(i);
        return -1;
    }
    bool PreviewsDone()
    {
        return PumpUntil([&] { return !list->m_bPreviewRunning && list->GetItemCount() == int(list->m_presets.size()); }, 30000);
    }

    RecordingDialogs dialogs;
    EditorDialogs* before = nullptr;
    CMainFrame* frame = nullptr;
    CKQEffectListView* list = nullptr;
};

TEST_F(EditorPresetTest, WithoutAPictureOrAnIndexNothingOpens)
{
    // No picture is open yet, so even a valid index opens nothing.
    EXPECT_FALSE(list->OnItemSingleSelected(0));
    ASSERT_NE(Open(), nullptr);
    for (int index : {-1, int(list->m_presets.size())})
        EXPECT_FALSE(list->OnItemSingleSelected(index)) << index;
    // The plain picture returns true, yet it records no dialog.
    EXPECT_TRUE(list->OnItemSingleSelected(IndexOf(35)));   // the plain picture: nothing to open
    EXPECT_TRUE(dialogs.opened.empty());
}

TEST_F(EditorPresetTest, OpeningAPictureStartsItsPreviews)
{
    // Before any picture: a preview of the sample picture per preset, in both panes.
    for (CKQEffectListView* pane : {&frame->mainBar.list, &frame->filterBar.list}) {
        ASSERT_FALSE(pane->m_presets.empty());
        // Before any file is open, each pane's previews are made from the application's sample
        // picture.
        EXPECT_TRUE(PumpUntil([&] { return !pane->m_bPreviewRunning && pane->GetItemCount() == int(pane->m_presets.size()); }, 30000));
        EXPECT_EQ(pane->m_previewSource.GetWidth(), DWORD(pane->m_nThumbWidth));
    }
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PreviewsDone());
    EXPECT_EQ(list->m_previewSource.GetWidth(), DWORD(list->m_nThumbWidth));
    // The height follows the opened document's proportions, not the sample's.
    EXPECT_EQ(list->m_previewSource.GetHeight(), DWORD(view->doc.docHeight * list->m_nThumbWidth / view->doc.docWidth));
    // The lake's picture, not the sample picture the list starts with.
    const RGBQUAD corner = list->m_previewSource.GetPixelColor(0, 0);
    const RGBQUAD lake = view->doc.GetCurrentLayerImage()->GetPixelColor(0, 0);
    // A tolerance of 12, because the source is a reduced copy, so a corner pixel is a blend of its
    // neighbours.
    EXPECT_NEAR(corner.rgbBlue, lake.rgbBlue, 12);
    EXPECT_NEAR(corner.rgbRed, lake.rgbRed, 12);
}

// The previews and the frame thumbnails follow the current layer: another layer made current,
// or the current text edited, makes them again from what it shows; the same layer shown again
// keeps them.
TEST_F(EditorPresetTest, PreviewsFollowTheCurrentLayerAndItsEdits)
{
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PreviewsDone());
    CKQFrameListView& frames = frame->frameBar.list;
    ASSERT_NE(frames.m_hWnd, nullptr);
    const auto heightAt = [](const CZVImage& picture, long width) {
        // Computed in 64 bits, so height times width cannot overflow an int for large pictures.
        return DWORD(int64_t(picture.GetHeight()) * width / picture.GetWidth());
    };
    // True when both the list's source and the frame list's copy have taken the current layer's
    // proportions within five seconds. The current layer is read once, when the lambda is called.
    const auto followsCurrent = [&] {
        const CZVImage* shown = view->doc.GetCurrentLayerImage();
        return shown && PumpUntil([&] {
                   CZVImage framed;
                   return list->m_previewSource.GetHeight() == heightAt(*shown, list->m_nThumbWidth) &&
                          frames.CopyPreviewSource(framed) && framed.GetHeight() == heightAt(*shown, FRAME_PREVIEW_WIDTH);
               }, 5000);
    };
    ASSERT_TRUE(view->AddTextLayer(testsupport::ArialText(L"Wide text", 40)));
    EXPECT_TRUE(followsCurrent()) << "a text made current";
    ASSERT_TRUE(PreviewsDone());
    // Edited to one letter: a picture of other proportions.
    CWordArtInfo edited = view->doc.layers.GetCurrentLayer()->wordArt;
    edited.SetText(L"W");
    ASSERT_TRUE(view->SetTextLayer(edited));
    EXPECT_TRUE(followsCurrent()) << "the text edited";
    ASSERT_TRUE(PreviewsDone());
    // Set directly on the document, with no command, to make the background layer current again.
    view->doc.layers.currentId = 0;
    EXPECT_TRUE(followsCurrent()) << "the background made current";
}

TEST_F(EditorPresetTest, CancelChangesNothingAndTextLayersNeedLeave)
{
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    CZVImage original;
    // A copy of the pixels, to compare against after the cancelled dialog.
    original.Copy(*view->doc.GetCurrentLayerImage());
    const int steps = view->doc.history.GetCount();
    ASSERT_TRUE(list->OnItemSingleSelected(IndexOf(3)));
    ASSERT_EQ(dialogs.opened.size(), 1u);
    EXPECT_EQ(dialogs.opened[0].kind, EditorDialog::EffectProcessing);
    // Command 3 opens the processing dialog with automatic close off. Cancelled, it adds no
    // history step and leaves the pixels unchanged.
    EXPECT_EQ(dialogs.opened[0].processing.autoClose, 0);
    EXPECT_EQ(view->doc.history.GetCount(), steps);
    EXPECT_TRUE(SamePicturePixels(*view->doc.GetCurrentLayerImage(), original));

    // The temporary ellipse of the selective focus goes again; a selection of the user's stays.
    CZVImage* shown = view->doc.GetCurrentLayerImage();
    CKQEffectListView& filters = frame->filterBar.list;
    // Opened from the filter pane, whose preset indices differ from the main pane's.
    ASSERT_TRUE(filters.OnItemSingleSelected(IndexOf(40, &filters)));
    EXPECT_FALSE(shown->SelectionIsValid());
    ASSERT_TRUE(shown->SelectionAddRectZV(POINT{1, 1}, POINT{20, 20}));
    ASSERT_TRUE(filters.OnItemSingleSelected(IndexOf(40, &filters)));
    EXPECT_TRUE(view->doc.GetCurrentLayerImage()->SelectionIsValid());
    // Three dialogs in all: one for command 3 and two for selective focus.
    EXPECT_EQ(dialogs.opened.size(), 3u);

    // A text layer kept as it is: no dialog.
    CWordArtInfo text;
    text.SetText(L"Lake");
    ASSERT_TRUE(view->AddTextLayer(text));
    // On a text layer a real dialog is shown first. Cancel there makes the call return false
    // before any effect dialog is recorded.
    PressWhenShown(IDCANCEL);
    EXPECT_FALSE(list->OnItemSingleSelected(IndexOf(3)));
    EXPECT_EQ(dialogs.opened.size(), 3u);
}

TEST_F(EditorPresetTest, ClicksApplyAndArrowKeysOnlyMove)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(PreviewsDone());
    // Lays out the cells, which fills m_visible.
    list->SendMessage(KQLV_MSG_UPDATE_VIEW);
    PumpPending();
    ASSERT_FALSE(list->m_visible.empty());
    const KQ_PIC_LIST_VISIBLE cell = list->m_visible[1];
    const CPoint point = cell.rect.CenterPoint();
    // Cell rectangles are in content coordinates; subtracting the scroll position gives the client
    // point the mouse message needs.
    const LPARAM at = MAKELPARAM(point.x, point.y - list->m_nScrollPos);
    const int command = list->m_presets[size_t(cell.index)].command;
    for (int click = 0; click < 2; ++click) {
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list->SendMessage(WM_LBUTTONUP, 0, at);
    }
    // Each of the two clicks opens the preset's dialog, unless the cell is the plain picture,
    // which opens none.
    EXPECT_EQ(dialogs.opened.size(), command == 35 ? 0u : 2u);
    EXPECT_TRUE(list->GetItemState(cell.index) & KQLS_SELECTED);
    const size_t opened = dialogs.opened.size();
    // Arrow keys move the selection but open nothing.
    for (UINT key : {VK_RIGHT, VK_DOWN, VK_LEFT})
        list->SendMessage(WM_KEYDOWN, key, 0);
    EXPECT_EQ(dialogs.opened.size(), opened);
    // Return acts on the hovered item, here set by hand to the preset of command 3.
    list->m_nHover = IndexOf(3);
    list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(dialogs.opened.size(), opened + 1);
}

TEST_F(EditorPresetTest, NegativeThroughItsRealDialog)
{
    // Null restores the program's own dialogs, so the real dialog appears.
    SetEditorDialogs(nullptr);
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    CZVImage original;
    original.Copy(*view->doc.GetCurrentLayerImage());
    const int steps = view->doc.history.GetCount();
    // Armed before the call, because the call blocks in the dialog's modal loop until OK is
    // pressed.
    PressWhenShown(IDOK);
    ASSERT_TRUE(list->OnItemSingleSelected(IndexOf(3)));
    // One history step, and pixels equal to the original copy negated in memory.
    EXPECT_EQ(view->doc.history.GetCount(), steps + 1);
    CZVImage negated;
    negated.Copy(original);
    negated.Negative();
    EXPECT_TRUE(SamePicturePixels(*view->doc.GetCurrentLayerImage(), negated));
}

} // namespace
