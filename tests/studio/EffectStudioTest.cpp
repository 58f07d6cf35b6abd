// The effect studio's frame in real windows: opening a picture (and refusing one that cannot be
// read), a picture handed in, the translated caption and the application's opener.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "CanvasDialogs.h"
#include "EditorDialogs.h"
#include "EditorUtils.h"
#include "EditorToolTable.h"
#include "EffectStudioIds.h"
#include "FileDialogDriver.h"
#include "ModalStep.h"
#include "WindowOrder.h"
#include "WholeRows.h"
#include "ModeTestSupport.h"
#include "QueuedBoxAnswers.h"
#include "KQNumEdit.h"
#include "KQPPopupWindow.h"
#include "ListScan.h"
#include "LumivoToolsApp.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "StartupTables.h"
#include "StudioRules.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::BinDir;
using testsupport::TempFolder;

class CStudioTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CStudioTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CStudioTestApp theApp;

std::vector<std::wstring> g_boxTexts;

BOOL CALLBACK AppendText(HWND wnd, LPARAM text)
{
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    *reinterpret_cast<std::wstring*>(text) += std::wstring(buffer) + L"|";
    return TRUE;
}

// Every message box is told and answered with OK.
BOOL CALLBACK AnswerBox(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"answered"))
        return TRUE;
    ::SetPropW(wnd, L"answered", reinterpret_cast<HANDLE>(1));
    std::wstring text;
    ::EnumChildWindows(wnd, AppendText, reinterpret_cast<LPARAM>(&text));
    g_boxTexts.push_back(text);
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
}

std::wstring SamplePicture()
{
    return BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
}

// The window as it shows, read from its own drawing surface, saved as a PNG under build/out.
bool SaveStudioPicture(HWND hwnd, const wchar_t* name)
{
    const std::wstring out = BinDir() + L"\\..\\out";
    ::CreateDirectoryW(out.c_str(), nullptr);
    RECT rc;
    ::GetWindowRect(hwnd, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC window = ::GetWindowDC(hwnd);
    HDC dc = ::CreateCompatibleDC(window);
    HBITMAP bitmap = ::CreateCompatibleBitmap(window, w, h);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::BitBlt(dc, 0, 0, w, h, window, 0, 0, SRCCOPY);
    ::SelectObject(dc, old);
    CZVImage picture;
    const bool ok = picture.CreateFromHBITMAP(bitmap) && picture.SaveFile((out + L"\\" + name).c_str(), CXIMAGE_FORMAT_PNG);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(hwnd, window);
    return ok;
}

bool SamePixels(const CZVImage& a, const CZVImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (DWORD y = 0; y < a.GetHeight(); y += 7)
        for (DWORD x = 0; x < a.GetWidth(); x += 7) {
            const RGBQUAD p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue)
                return false;
        }
    return true;
}

// The basic presets loaded from the shipped data into the list; the place of Negative among
// them, -1 when they cannot be read or hold none.
int LoadBasicPresetsForNegative(CKQEffectListView& presets)
{
    if (!presets.LoadPresets((std::wstring(GetKQDataFolder(L"Data\\Editor\\Filter").GetString()) + L"\\Basic.xml").c_str()))
        return -1;
    for (size_t i = 0; i < presets.m_presets.size(); ++i)
        if (presets.m_presets[i].command == 3)
            return int(i);
    return -1;
}

class EffectStudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_boxTexts.clear();
        m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
    }
    void TearDown() override
    {
        if (theApp.m_pEffectFrame && theApp.m_pEffectFrame->m_hWnd) {
            theApp.m_pMainWnd = nullptr;
            theApp.m_pEffectFrame->DestroyWindow();
        }
        theApp.m_pEffectFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
        PumpPending();
        ::KillTimer(nullptr, m_timer);
    }
    CMainFrameEffect* OpenStudio()
    {
        theApp.ShowEffectFrame();
        PumpPending();
        if (CMainFrameEffect* studio = theApp.m_pEffectFrame)
            studio->parameterBar.showNote = [this](const wchar_t* text, CPoint) { notes.push_back(text); };
        return theApp.m_pEffectFrame;
    }
    // The studio with the sample open at its fit zoom.
    CMainFrameEffect* OpenSample()
    {
        CMainFrameEffect* studio = OpenStudio();
        if (!studio || !studio->OpenPicture(SamplePicture().c_str()))
            return nullptr;
        studio->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
        studio->view.Recompose();
        return studio;
    }
    // The sample in the studio, the shipped presets and frames at hand, its method bar floated.
    CMainFrameEffect* OpenSampleWithMethodBarFloated()
    {
        SeedShippedData((BinDir() + L"\\Data").c_str());
        CMainFrameEffect* studio = OpenSample();
        if (!studio)
            return nullptr;
        theApp.m_pMainWnd = studio;
        if (!studio->methodBar.FloatControlBar(CRect(300, 200, 700, 700)))
            return nullptr;
        PumpPending();
        return studio;
    }
    static CZVImage& Background(CMainFrameEffect* studio) { return studio->view.doc.layers.GetLayer(0)->displayed; }
    // The view point over picture pixel (x, y), y from the top.
    static CPoint ViewPoint(CMainFrameEffect* studio, int x, int y)
    {
        const CLayerDocument& doc = studio->view.doc;
        return CPoint(doc.canvasRect.left + static_cast<int>(x * doc.zoom), doc.canvasRect.top + static_cast<int>(y * doc.zoom));
    }
    // A press at picture (x0, y) dragged to (x1, y), and the release.
    static void Drag(CMainFrameEffect* studio, int x0, int x1, int y)
    {
        CFrameView& view = studio->view;
        const CPoint a = ViewPoint(studio, x0, y), b = ViewPoint(studio, x1, y);
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
        for (int i = 1; i <= 8; ++i)
            view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(a.x + (b.x - a.x) * i / 8, a.y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    }
    // The background pixel at picture (x, y), y from the top.
    static RGBQUAD PixelAt(const CZVImage& picture, int x, int y)
    {
        return picture.GetPixelColor(x, static_cast<long>(picture.GetHeight()) - 1 - y);
    }
    static CZVImage Adjusted(const CZVImage& base, int brightness, int contrast)
    {
        CZVImage out;
        out.Copy(base);
        out.EffectBrightnessContrast(brightness, contrast);
        return out;
    }
    std::vector<std::wstring> notes;
    UINT_PTR m_timer = 0;
};

TEST_F(EffectStudioTest, TheOpenerMakesOneStudioThatTheModesReach)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->m_hWnd);
    CString title;
    studio->GetWindowText(title);
    EXPECT_EQ(std::wstring(title.GetString()), std::wstring(TranslateString(L"Effect")));
    EXPECT_EQ(theApp.GetModeTarget(ModeKind::Effect), static_cast<IModeTarget*>(studio));
    EXPECT_EQ(studio->GetOpenerCode(), kStartPageToEffect);
    EXPECT_TRUE(studio->statusBar.m_hWnd);
    EXPECT_FALSE(studio->HasPicture());
    // A second call raises the same frame.
    theApp.ShowEffectFrame();
    EXPECT_EQ(theApp.m_pEffectFrame, studio);
}

TEST_F(EffectStudioTest, OpenPictureTakesTheBaseCopyAndARefusedFileChangesNothing)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    const std::wstring sample = SamplePicture();
    ASSERT_TRUE(studio->OpenPicture(sample.c_str()));
    ASSERT_TRUE(studio->HasPicture());
    EXPECT_EQ(studio->documentPath, sample);
    EXPECT_EQ(std::wstring(studio->view.sourcePath.GetString()), sample);
    EXPECT_EQ(studio->view.CurrentTool(), EditTool::Pointer);
    ASSERT_TRUE(studio->view.baseCopy.IsValid());
    EXPECT_EQ(static_cast<int>(studio->view.baseCopy.GetWidth()), studio->view.doc.docWidth);
    const DWORD width = studio->view.baseCopy.GetWidth();
    EXPECT_TRUE(g_boxTexts.empty());

    // Not a picture, and no file at all: told, and path, picture and base copy stay.
    TempFolder temp;
    const std::wstring notPicture = temp.At(L"notes.jpg");
    HANDLE file = ::CreateFileW(notPicture.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, "not a picture", 13, &written, nullptr);
    ::CloseHandle(file);
    for (const std::wstring& bad : {notPicture, temp.At(L"missing.png")}) {
        SCOPED_TRACE(std::string(bad.begin(), bad.end()));
        g_boxTexts.clear();
        EXPECT_FALSE(studio->OpenPicture(bad.c_str()));
        PumpUntil([&] { return g_boxTexts.size() == 1u; });
        ASSERT_EQ(g_boxTexts.size(), 1u);
        // Told as the editor tells it: the same words, and the file's name.
        EXPECT_NE(g_boxTexts[0].find(TranslateString(L"Fail to load !")), std::wstring::npos);
        EXPECT_NE(g_boxTexts[0].find(bad.substr(bad.find_last_of(L'\\') + 1)), std::wstring::npos) << g_boxTexts[0];
        EXPECT_EQ(studio->documentPath, sample);
        EXPECT_EQ(std::wstring(studio->view.filePath.GetString()), sample);
        EXPECT_EQ(std::wstring(studio->view.sourcePath.GetString()), sample);
        EXPECT_EQ(studio->view.baseCopy.GetWidth(), width);
        EXPECT_TRUE(studio->HasPicture());
    }
    EXPECT_FALSE(studio->OpenPicture(nullptr));
    EXPECT_FALSE(studio->OpenPicture(L""));
}

TEST_F(EffectStudioTest, OpenOverUnsavedWorkAsksAndCancelKeepsIt)
{
    struct Case {
        int answer;
        bool replaced;
    };
    for (const Case& c : {Case{IDCANCEL, false}, Case{IDNO, true}}) {
        SCOPED_TRACE(c.answer);
        CMainFrameEffect* studio = OpenStudio();
        ASSERT_NE(studio, nullptr);
        const std::wstring sample = SamplePicture();
        ASSERT_TRUE(studio->OpenPicture(sample.c_str()));
        studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 30);
        ASSERT_TRUE(studio->view.IsModified());
        const std::wstring other = BinDir() + L"\\Data\\Sample\\Portrait.jpg";
        ::KillTimer(nullptr, m_timer);
        testsupport::g_answers.assign({c.answer});
        testsupport::g_boxTexts.clear();
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        {
            testsupport::FileDialogAnswers answers({other});
            studio->SendMessage(WM_COMMAND, ID_FILE_OPEN_PICTURE);
            PumpUntil([&] { return answers.Captions().size() == 1u; });
            EXPECT_EQ(answers.Captions().size(), 1u);
        }
        ::KillTimer(nullptr, answering);
        m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
        ASSERT_EQ(testsupport::g_boxTexts.size(), 1u);
        EXPECT_NE(testsupport::g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")), std::wstring::npos);
        EXPECT_EQ(studio->documentPath, c.replaced ? other : sample);
        EXPECT_EQ(studio->view.IsModified(), !c.replaced);
        EXPECT_EQ(studio->parameterBar.Value(CDialogBarEffect::Brightness), c.replaced ? 0 : 30);
        TearDown();
        SetUp();
    }
}

// The layer menu's "Text" and a double click on a text layer open the sheet on that layer. The
// sheet takes the double click's release: the layer is no longer dragged after it, and stays shown
// and pickable once another layer is picked.
TEST_F(EffectStudioTest, ATextLayerOpensTheSheetAgainAndCancelKeepsIt)
{
    testsupport::RecordingTextSheet sheet;
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CFrameView& view = studio->view;
    CWordArtInfo text;
    LOGFONTW font = {};
    font.lfHeight = -48;
    wcscpy_s(font.lfFaceName, L"Arial");
    text.SetLogFont(&font);
    text.m_strText = L"Lake";
    ASSERT_TRUE(view.AddTextLayer(text));
    ASSERT_EQ(view.doc.layers.layers.size(), 2u);
    const CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->type, LAYER_TEXT);
    const POINT* corner = layer->frame.points;
    const CPoint inside((corner[0].x + corner[2].x) / 2, (corner[0].y + corner[2].y) / 2);
    EditorDialogs* before = SetEditorDialogs(&sheet);
    view.SendMessage(WM_COMMAND, ID_LAYER_EDIT_TEXT);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    view.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    SetEditorDialogs(before);
    EXPECT_EQ(sheet.newText, std::vector<bool>({false, false}));
    ASSERT_EQ(view.doc.layers.layers.size(), 2u);
    const CLayerInfo& edited = view.doc.layers.layers[1];
    EXPECT_EQ(edited.type, LAYER_TEXT);
    EXPECT_EQ(std::wstring(edited.wordArt.m_strText.GetString()), L"Lake");
    EXPECT_EQ(edited.dragging, 0);
    // A click on the picture away from the text picks the background; a click on the text again.
    const CPoint away(corner[2].x + 40, inside.y);
    for (const CPoint at : {away, inside}) {
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(edited.visible, 1);
    }
    EXPECT_EQ(view.doc.layers.currentId, 1);
}

TEST_F(EffectStudioTest, AHandedInPictureIsItsOwnOriginal)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->OpenPicture(SamplePicture().c_str()));
    CZVImage handed;
    ASSERT_TRUE(handed.Create(64, 48, 24));
    for (DWORD y = 0; y < 48; ++y)
        for (DWORD x = 0; x < 64; ++x)
            handed.SetPixelColor(x, y, RGBQUAD{static_cast<BYTE>(y * 5), static_cast<BYTE>(x * 3), 200, 0});
    studio->SetOpenerCode(kCosmetToEffect);
    studio->TakeHandedOver(&handed);
    ASSERT_TRUE(studio->HasPicture());
    EXPECT_TRUE(studio->view.sourcePath.IsEmpty());
    ASSERT_TRUE(studio->view.baseCopy.IsValid());
    EXPECT_TRUE(SamePixels(studio->view.baseCopy, handed));
    EXPECT_EQ(studio->GetOpenerCode(), kCosmetToEffect);
}

TEST_F(EffectStudioTest, AFailedSaveKeepsTheWorkUnsavedAndThePath)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    TempFolder temp;
    const std::wstring target = temp.At(L"locked.jpg");
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), target.c_str(), FALSE));
    ASSERT_TRUE(studio->OpenPicture(target.c_str()));
    studio->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    EXPECT_EQ(studio->mirrored, 1);
    ASSERT_TRUE(studio->view.IsModified());
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    studio->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
    PumpPending();
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(g_boxTexts.empty());
    EXPECT_TRUE(studio->view.IsModified());
    EXPECT_EQ(studio->documentPath, target);
    EXPECT_EQ(std::wstring(studio->view.filePath.GetString()), target);
}

TEST_F(EffectStudioTest, AdjustmentsStartFromTheBaseCopyAndAreNeverAppliedTwice)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    CDialogBarEffect& bar = studio->parameterBar;
    CFrameView& view = studio->view;
    CZVImage opened;
    opened.Copy(Background(studio));

    // +40 and back to 0 gives the opened pixels exactly; each settled change is one step.
    const int steps = view.doc.history.GetCount();
    ASSERT_TRUE(bar.SetRowValue(CDialogBarEffect::Brightness, 40));
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(opened, 40, 0)));
    ASSERT_TRUE(bar.SetRowValue(CDialogBarEffect::Brightness, 0));
    EXPECT_TRUE(SamePixels(Background(studio), opened));
    EXPECT_EQ(view.doc.history.GetCount(), steps + 2);

    // Values outside the rows' range are held to it.
    bar.SetRowValue(CDialogBarEffect::Hue, 150);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Hue), 100);
    bar.SetRowValue(CDialogBarEffect::Hue, -150);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Hue), -100);
    bar.SetRowValue(CDialogBarEffect::Hue, 0);

    // +30, a click with the pointer that changes nothing, +40: the base copy is not taken again.
    bar.SetRowValue(CDialogBarEffect::Brightness, 30);
    Drag(studio, 50, 50, 50);
    bar.SetRowValue(CDialogBarEffect::Brightness, 40);
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(opened, 40, 0)));

    // +50, a grey stroke, contrast +10: the stroke is kept and the brightness is in once.
    bar.SetRowValue(CDialogBarEffect::Brightness, 50);
    bar.ClickButton(IDC_BRUSH_GREY);
    const int y = static_cast<int>(opened.GetHeight()) / 2;
    Drag(studio, 20, 120, y);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);
    CZVImage stroked;
    stroked.Copy(Background(studio));
    EXPECT_FALSE(SamePixels(stroked, Adjusted(opened, 50, 0)));
    EXPECT_TRUE(SamePixels(view.baseCopy, stroked));
    bar.SetRowValue(CDialogBarEffect::Contrast, 10);
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(stroked, 0, 10)));

    // Undo: the rows go to 0 and stand for the picture as it is undone.
    view.Undo();
    EXPECT_EQ(bar.Value(CDialogBarEffect::Contrast), 0);
    EXPECT_TRUE(SamePixels(Background(studio), stroked));
    EXPECT_TRUE(SamePixels(view.baseCopy, stroked));
}

TEST_F(EffectStudioTest, AGreyStrokePaintsThePictureAsShown)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    CDialogBarEffect& bar = studio->parameterBar;
    CZVImage opened;
    opened.Copy(Background(studio));
    bar.SetRowValue(CDialogBarEffect::Brightness, 50);
    bar.ClickButton(IDC_BRUSH_GREY);
    const int y = static_cast<int>(opened.GetHeight()) * 3 / 4;
    Drag(studio, 30, 130, y);
    CZVImage expected = Adjusted(opened, 50, 0);
    expected.GrayScale();
    const RGBQUAD painted = PixelAt(Background(studio), 80, y), grey = PixelAt(expected, 80, y);
    EXPECT_NEAR(painted.rgbRed, grey.rgbRed, 3);
    EXPECT_NEAR(painted.rgbGreen, grey.rgbGreen, 3);
    EXPECT_NEAR(painted.rgbBlue, grey.rgbBlue, 3);
}

TEST_F(EffectStudioTest, TypedValuesApplyOnceSettledAndMayStartWithAMinus)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    CDialogBarEffect& bar = studio->parameterBar;
    CWnd* edit = bar.GetDlgItem(IDC_BRIGHTNESS_EDIT);
    ASSERT_NE(edit, nullptr);
    const int steps = studio->view.doc.history.GetCount();
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
    for (wchar_t c : std::wstring(L"-50"))
        edit->SendMessage(WM_CHAR, c, 1);
    bar.SendMessage(WM_KQ_VALUE_SETTLED, 0, 0);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), -50);
    EXPECT_EQ(studio->view.doc.history.GetCount(), steps + 1);
    CSliderCtrl* slider = static_cast<CSliderCtrl*>(bar.GetDlgItem(IDC_BRIGHTNESS_SLIDER));
    EXPECT_EQ(slider->GetPos(), -50);
    // The slider's end of a move by the keys is one change.
    slider->SetPos(20);
    bar.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 20);
    EXPECT_EQ(studio->view.doc.history.GetCount(), steps + 2);
}

TEST_F(EffectStudioTest, BrushAndSelectButtonsAreOneRadioGroupWithTheirRows)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    CDialogBarEffect& bar = studio->parameterBar;
    // Without a picture: the note, and nothing changes.
    bar.ClickButton(IDC_BRUSH_MOSAIC);
    EXPECT_FALSE(bar.SetRowValue(CDialogBarEffect::Brightness, 10));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], std::wstring(TranslateString(L"Please add a picture file to be processed")));
    EXPECT_TRUE(bar.IsPushed(IDC_SELECT_POINTER));
    EXPECT_FALSE(bar.IsPushed(IDC_BRUSH_MOSAIC));
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);

    ASSERT_TRUE(studio->OpenPicture(SamplePicture().c_str()));
    const int width = static_cast<int>(studio->view.baseCopy.GetWidth());
    const int height = static_cast<int>(studio->view.baseCopy.GetHeight());
    struct Case {
        UINT id;
        int tool, brushType;
        bool penShown, mosaicShown;
        int brushSize;
    };
    const int pen = DefaultPenSize(width, height);
    const Case cases[] = {
        {IDC_BRUSH_ORIGINAL, 33, 17, true, false, pen}, {IDC_BRUSH_MOSAIC, 31, 4, true, true, pen},
        {IDC_BRUSH_GREY, 32, 13, true, false, pen},     {IDC_BRUSH_BLUR, 34, 14, true, false, pen},
        {IDC_BRUSH_REPAIR, 26, 8, false, false, 20},    {IDC_BRUSH_RED_EYE, 23, 5, true, false, 50},
        {IDC_SELECT_RECT, 4, -1, false, false, -1},     {IDC_SELECT_ROUND, 9, -1, false, false, -1},
        {IDC_SELECT_CIRCLE, 8, -1, false, false, -1},   {IDC_SELECT_HEART, 10, -1, false, false, -1},
        {IDC_SELECT_POLYGON, 6, -1, false, false, -1},  {IDC_SELECT_LASSO, 5, -1, false, false, -1},
        {IDC_SELECT_WAND, 12, -1, false, false, -1},    {IDC_SELECT_POINTER, 3, -1, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        bar.ClickButton(c.id);
        EXPECT_EQ(ToolNumber(studio->view.CurrentTool()), c.tool);
        for (const Case& other : cases)
            EXPECT_EQ(bar.IsPushed(other.id), other.id == c.id) << other.id;
        EXPECT_EQ(bar.GetDlgItem(IDC_PEN_SLIDER)->IsWindowVisible() != FALSE, c.penShown);
        EXPECT_EQ(bar.GetDlgItem(IDC_MOSAIC_EDIT)->IsWindowVisible() != FALSE, c.mosaicShown);
        if (c.brushType >= 0) {
            EXPECT_EQ(studio->view.brushType, c.brushType);
            EXPECT_EQ(studio->view.brushSize, c.brushSize);
        }
    }
    EXPECT_EQ(bar.Value(CDialogBarEffect::MosaicSize), DefaultMosaicSize(width, height));
    EXPECT_EQ(studio->view.mosaicSize, 4);   // the last brush that made a picture was not the mosaic
    // The "Original" brush paints the picture as opened, whatever the background shows now.
    bar.SetRowValue(CDialogBarEffect::Brightness, 60);
    bar.ClickButton(IDC_BRUSH_ORIGINAL);
    ASSERT_TRUE(studio->view.brushPicture.IsValid());
    EXPECT_TRUE(SamePixels(studio->view.brushPicture, studio->view.original));
    EXPECT_FALSE(SamePixels(studio->view.brushPicture, Background(studio)));
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(EffectStudioTest, ResetImageOpensTheFileAgainOrKeepsAHandedInPicture)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    CDialogBarEffect& bar = studio->parameterBar;
    CZVImage opened;
    opened.Copy(Background(studio));
    int asked = 0;
    bool answer = false;
    bar.askReset = [&] { ++asked; return answer; };
    bar.SetRowValue(CDialogBarEffect::Brightness, 40);
    studio->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    bar.ClickButton(IDC_RESET_IMAGE);   // No
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 40);
    answer = true;
    bar.ClickButton(IDC_RESET_IMAGE);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);
    EXPECT_EQ(studio->mirrored, 0);
    EXPECT_TRUE(SamePixels(Background(studio), opened));

    // Handed back from another mode, the picture still belongs to its file: Reset opens the file
    // again, and Save offers to write over it or under a new name rather than asking for a name.
    CZVImage grey;
    ASSERT_TRUE(grey.Copy(Background(studio)));
    ASSERT_TRUE(grey.GrayScale());
    grey.IncreaseBpp(24);
    studio->TakeHandedBack(grey);
    ASSERT_FALSE(SamePixels(Background(studio), opened));
    bar.ClickButton(IDC_RESET_IMAGE);
    EXPECT_TRUE(SamePixels(Background(studio), opened));
    studio->TakeHandedBack(grey);
    static int s_offered = 0;
    s_offered = 0;
    const CanvasDialogs shipped = GetCanvasDialogs();
    CanvasDialogs counting = shipped;
    counting.confirmOverwrite = [](CPicEditView&, bool&, bool&) {
        ++s_offered;
        return false;   // the sample stays as shipped
    };
    SetCanvasDialogs(counting);
    studio->view.askBeforeOverwrite = 1;
    {
        testsupport::FileDialogAnswers answers({L""});
        studio->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE);
        EXPECT_TRUE(answers.Captions().empty());
    }
    SetCanvasDialogs(shipped);
    EXPECT_EQ(1, s_offered);

    // A handed-in picture has no file: the bar starts afresh on the picture as it is.
    CZVImage handed;
    ASSERT_TRUE(handed.Create(64, 48, 24));
    studio->TakeHandedOver(&handed);
    bar.SetRowValue(CDialogBarEffect::Brightness, 40);
    CZVImage brightened;
    brightened.Copy(Background(studio));
    bar.ClickButton(IDC_RESET_IMAGE);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);
    EXPECT_TRUE(SamePixels(Background(studio), brightened));
    EXPECT_TRUE(SamePixels(studio->view.baseCopy, brightened));

    // The file has gone since: told, and rows, base copy and picture still agree, so the next
    // row change keeps what was done.
    TempFolder temp;
    const std::wstring lake = temp.At(L"lake.jpg");
    ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), lake.c_str(), FALSE));
    ASSERT_TRUE(studio->OpenPicture(lake.c_str()));
    bar.SetRowValue(CDialogBarEffect::Brightness, 40);
    CZVImage kept;
    kept.Copy(Background(studio));
    ASSERT_TRUE(::DeleteFileW(lake.c_str()));
    g_boxTexts.clear();
    bar.ClickButton(IDC_RESET_IMAGE);
    PumpUntil([&] { return g_boxTexts.size() == 1u; });
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);
    EXPECT_TRUE(SamePixels(studio->view.baseCopy, kept));
    bar.SetRowValue(CDialogBarEffect::Contrast, 10);
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(kept, 0, 10)));
}

// A brush button without a picture: the note opens under the button, where the button's tip
// would open; the tip goes and keeps quiet while the pointer stays on the button.
TEST_F(EffectStudioTest, TheBrushTipLeavesTheNoPictureNoteUncovered)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_FALSE(studio->HasPicture());
    CDialogBarEffect& bar = studio->parameterBar;
    CWnd* button = bar.GetDlgItem(IDC_BRUSH_MOSAIC);
    ASSERT_NE(button, nullptr);
    auto* flat = DYNAMIC_DOWNCAST(CBCGPButton, button);
    ASSERT_NE(flat, nullptr);
    const HWND tip = flat->GetToolTipCtrl().GetSafeHwnd();
    ASSERT_NE(tip, nullptr);
    const int delay = 100;
    ::SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(delay, 0));
    CRect r;
    button->GetClientRect(&r);
    CPoint screen = r.CenterPoint();
    button->ClientToScreen(&screen);
    const auto visit = [&] {
        ::SetCursorPos(screen.x, screen.y);
        button->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.Width() / 2, r.Height() / 2));
    };
    ASSERT_TRUE(RestUntilTipShows(button->GetSafeHwnd(), screen, visit, [tip] { return ::IsWindowVisible(tip) != FALSE; }));
    notes.clear();
    bar.ClickButton(IDC_BRUSH_MOSAIC);
    ASSERT_EQ(notes.size(), 1u);
    // The pointer rests on: no tip over the note.
    for (int i = 0; i < 4; ++i) {
        visit();
        ASSERT_TRUE(PumpPastTimer(4 * delay));
        EXPECT_FALSE(::IsWindowVisible(tip)) << "the tip covers the note";
    }
}

TEST_F(EffectStudioTest, TheFrameHasItsCaptionButtonsToolBarAndParameterBar)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    for (const auto& [id, text] : {std::pair<UINT, const wchar_t*>{ID_CAPTION_EFFECT_MENU, L"Menu"},
                                   {ID_SEND_TO_PAGE, L"Page"}, {ID_SEND_TO_EDITOR, L"Editor"},
                                   {ID_CAPTION_EFFECT_SKIN, L"Skin"}}) {
        CBCGPBaseRibbonElement* button = studio->ribbonBar.FindByID(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(std::wstring(button->GetText()), std::wstring(TranslateString(text)));
    }
    const UINT buttons[] = {32925, 32901, 32923, 0, 32980, 0, 33219, 33218, 0, 31007, 31006, 0, 31014, 31013, 0, 31011, 31012};
    ASSERT_EQ(studio->toolBar.GetCount(), static_cast<int>(std::size(buttons)));
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i)
        EXPECT_EQ(studio->toolBar.GetItemID(i), buttons[i]) << i;
    CDialogBarEffect& bar = studio->parameterBar;
    ASSERT_TRUE(bar.m_hWnd);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(bar.GetDlgItem(IDC_CLEAR_FRAME)->IsWindowEnabled());
    // No picture yet: nothing to reset.
    EXPECT_FALSE(bar.GetDlgItem(IDC_RESET_IMAGE)->IsWindowEnabled());
    CString text;
    bar.GetDlgItem(IDC_BRIGHTNESS_LABEL)->GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), std::wstring(TranslateString(L"Brightness")));
    bar.GetDlgItem(IDC_BRIGHTNESS_EDIT)->GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"0");
    EXPECT_FALSE(bar.GetDlgItem(IDC_PEN_EDIT)->IsWindowVisible());
    EXPECT_NE(studio->statusBar.FindElement(ID_STATUS_HISTOGRAM), nullptr);
    // Without a picture the buttons that act on one are drawn off, the zoom's among them.
    studio->UpdateCommandStates();
    for (UINT id : {UINT(ID_ZOOM_IN_STEP), UINT(ID_ZOOM_OUT_STEP), UINT(ID_FILE_SAVE_PICTURE_AS), UINT(ID_EDIT_UNDO_STEP)}) {
        const int index = studio->toolBar.CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        EXPECT_TRUE(studio->toolBar.GetButton(index)->IsDisabled()) << id;
    }
}

TEST_F(EffectStudioTest, SaveAsWritesACopyAndLeavesTheWorkUnsaved)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 40);
    ASSERT_TRUE(studio->view.IsModified());
    TempFolder temp;
    const std::wstring picture = temp.At(L"copy.jpg"), project = temp.At(L"copy.kqd");
    {
        // The file dialogs are the answerer's alone: the box answerer would press their OK.
        ::KillTimer(nullptr, m_timer);
        testsupport::FileDialogAnswers answers({picture, project, L""});
        for (int i = 0; i < 3; ++i) {
            studio->SendMessage(WM_COMMAND, ID_FILE_SAVE_PICTURE_AS);
            PumpPending();
        }
        m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
        ASSERT_EQ(answers.Captions().size(), 3u);
        EXPECT_EQ(answers.Captions()[0], std::wstring(TranslateString(L"Save as")));
    }
    CZVImage written;
    ASSERT_TRUE(written.LoadFile(picture.c_str()));
    EXPECT_EQ(written.GetWidth(), Background(studio).GetWidth());
    EXPECT_NE(::GetFileAttributesW(project.c_str()), INVALID_FILE_ATTRIBUTES);
    // A copy: the path, the saved position and the unsaved state stay.
    EXPECT_TRUE(studio->view.IsModified());
    EXPECT_EQ(studio->documentPath, SamplePicture());
    EXPECT_EQ(std::wstring(studio->view.filePath.GetString()), SamplePicture());
}

TEST_F(EffectStudioTest, ClosingAsksOnlyAboutUnsavedWorkAndCancelKeepsIt)
{
    struct Case {
        bool modified;
        int answer;   // 0: no question
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {false, 0, true, false}, {true, IDCANCEL, false, false}, {true, IDNO, true, false}, {true, IDYES, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modified << " " << c.answer);
        TempFolder temp;
        const std::wstring picture = temp.At(L"lake.jpg");
        ASSERT_TRUE(::CopyFileW(SamplePicture().c_str(), picture.c_str(), FALSE));
        CMainFrameEffect* studio = OpenStudio();
        ASSERT_NE(studio, nullptr);
        ASSERT_TRUE(studio->OpenPicture(picture.c_str()));
        if (c.modified)
            studio->parameterBar.SetRowValue(CDialogBarEffect::Brightness, 30);
        WIN32_FILE_ATTRIBUTE_DATA before = {}, after = {};
        ::GetFileAttributesExW(picture.c_str(), GetFileExInfoStandard, &before);
        // The question's buttons come from the queue.
        ::KillTimer(nullptr, m_timer);
        // Yes saves over the opened file, which the save-changes dialog asks about first.
        testsupport::g_answers.assign({c.answer ? c.answer : IDCANCEL, IDOK});
        testsupport::g_boxTexts.clear();
        const UINT_PTR answering = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        studio->SendMessage(WM_CLOSE);
        PumpPending();
        ::KillTimer(nullptr, answering);
        m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
        EXPECT_EQ(testsupport::g_boxTexts.size(), c.answer == IDYES ? 2u : c.answer ? 1u : 0u);
        EXPECT_EQ(theApp.m_pEffectFrame == nullptr, c.closes);
        if (!c.closes) {
            EXPECT_TRUE(studio->HasPicture());
            EXPECT_TRUE(studio->view.IsModified());
        }
        ::GetFileAttributesExW(picture.c_str(), GetFileExInfoStandard, &after);
        EXPECT_EQ(::CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime) != 0 ||
                      before.nFileSizeLow != after.nFileSizeLow,
                  c.written);
        TearDown();
        SetUp();
    }
}

TEST_F(EffectStudioTest, TheMethodBarHasItsFourPagesOnTheLeft)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    CFrameMethodBar& bar = studio->methodBar;
    ASSERT_TRUE(bar.m_hWnd);
    EXPECT_TRUE(bar.IsWindowVisible());
    CBCGPOutlookWnd* tabs = bar.GetUnderlinedWindow();
    const wchar_t* const captions[] = {L"Basic", L"Filter", L"Material", L"Photo frame"};
    ASSERT_EQ(tabs->GetTabsNum(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::wstring(tabs->GetTabLabel(i).GetString()), std::wstring(TranslateString(captions[i]))) << i;
    EXPECT_EQ(tabs->GetActiveTab(), 0);
    EXPECT_TRUE(bar.basic.IsWindowVisible());
    EXPECT_FALSE(bar.filter.IsWindowVisible());
    // Docked left of the picture, the parameter bar right of it.
    CRect method, view, parameters;
    bar.GetWindowRect(&method);
    studio->view.GetWindowRect(&view);
    studio->parameterBar.GetWindowRect(&parameters);
    EXPECT_LE(method.right, view.left);
    EXPECT_GE(parameters.left, view.right);
    // Changing pages asks the bar first, which allows it.
    EXPECT_TRUE(tabs->SetActiveTab(3));
    EXPECT_EQ(bar.animationArgument, 3);
    EXPECT_TRUE(bar.frames.IsWindowVisible());
    // The material page is the editor's material browser, on "Text" at start; a category chosen
    // loads its folder.
    EXPECT_TRUE(tabs->SetActiveTab(2));
    CMaterialView& material = bar.material;
    EXPECT_TRUE(material.list.IsWindowVisible());
    EXPECT_EQ(material.combo.GetCurSel(), 7);
    material.list.WaitFolderWorker();
    EXPECT_EQ(std::wstring(material.list.m_strResFolder.GetString()), L"Data\\Material\\Text");
    for (const auto& c : {std::make_pair(9, L"Data\\Material\\Vegetables"), std::make_pair(10, L"Data\\Material\\weather")}) {
        material.combo.SetCurSel(c.first);
        material.SendMessage(WM_COMMAND, MAKEWPARAM(1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(material.combo.m_hWnd));
        material.list.WaitFolderWorker();
        EXPECT_EQ(std::wstring(material.list.m_strResFolder.GetString()), c.second);
    }
    // No item of the studio's menu shows the bar again: it cannot be closed, docked or floated.
    EXPECT_FALSE(bar.CanBeClosed());
    ASSERT_TRUE(bar.FloatControlBar(CRect(300, 200, 700, 700)));
    ASSERT_NE(nullptr, bar.GetParentMiniFrame());
    EXPECT_TRUE(bar.GetParentMiniFrame()->GetCloseButtonRect().IsRectEmpty());
}

// On a screen-sized frame the side panes leave the picture a fair share, the parameter bar's
// controls still whole across it and scrolled whole into view; where the frame has room the
// panes keep their own widths, and a pane the user drags keeps the width dragged (the test list runs this at 192 dots per inch too, where
// both panes ask for more than a third of the screen).
TEST_F(EffectStudioTest, TheSidePanesLeaveThePictureAFairShare)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    ASSERT_TRUE(studio->OpenPicture(SamplePicture().c_str()));
    studio->parameterBar.ClickButton(IDC_BRUSH_MOSAIC);
    studio->ShowWindow(SW_SHOWNORMAL);
    // The panes' own widths: the method lists' columns, the parameter bar's template.
    CRect window, inside;
    studio->parameterBar.GetWindowRect(&window);
    studio->parameterBar.GetClientRect(&inside);
    const CSize own(CalcSidePaneWidth(), studio->parameterBar.GetTemplateSize().cx + window.Width() - inside.Width());
    for (int width : {1280, 900}) {
        SCOPED_TRACE(testing::Message() << "a frame " << width << " wide");
        studio->MoveWindow(0, 0, width, 1000);
        studio->RecalcLayout();
        PumpPending();
        CRect client, view, method, parameters;
        studio->GetClientRect(&client);
        studio->view.GetWindowRect(&view);
        studio->methodBar.GetWindowRect(&method);
        studio->parameterBar.GetWindowRect(&parameters);
        EXPECT_GE(view.Width() * 3, client.Width()) << "the panes " << method.Width() << " and " << parameters.Width();
        EXPECT_LE(method.Width(), own.cx);
        EXPECT_LE(parameters.Width(), own.cy);
        // Where the frame has room for a pane at its own width, it has that width.
        if (own.cx * 10 <= client.Width() * 3)
            EXPECT_EQ(own.cx, method.Width());
        if (own.cy * 20 <= client.Width() * 7)
            EXPECT_EQ(own.cy, parameters.Width());
        // With the mosaic brush's two rows shown, the bar scrolls every control whole into view:
        // the lowest at the bottom, the highest at the top.
        CDialogBarEffect& bar = studio->parameterBar;
        for (UINT end : {SB_BOTTOM, SB_TOP}) {
            if (CScrollBar* scroll = bar.Scroll().GetScroll())
                bar.SendMessage(WM_VSCROLL, MAKEWPARAM(end, 0), reinterpret_cast<LPARAM>(scroll->m_hWnd));
            CRect inside, reach(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
            bar.GetClientRect(&inside);
            for (CWnd* child = bar.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
                if (child->IsWindowVisible() && child != bar.Scroll().GetScroll()) {
                    CRect r;
                    child->GetWindowRect(&r);
                    bar.ScreenToClient(&r);
                    reach.top = std::min(reach.top, r.top);
                    reach.bottom = std::max(reach.bottom, r.bottom);
                }
            if (end == SB_BOTTOM)
                EXPECT_LE(reach.bottom, inside.bottom);
            else
                EXPECT_GE(reach.top, 0);
            for (const std::string& fault : testsupport::ControlsNotWhole(bar.m_hWnd, false))
                ADD_FAILURE() << fault;
        }
    }
    // A pane dragged narrower keeps its width through the next layout.
    studio->methodBar.SetDockedSize(CSize(own.cx / 4, studio->methodBar.GetDockedSize().cy));
    studio->RecalcLayout();
    CRect method;
    studio->methodBar.GetWindowRect(&method);
    EXPECT_EQ(own.cx / 4, method.Width());
}

// Opened with a picture on the command line, the studio starts on the "Basic" page, whose
// previews show that picture.
TEST_F(EffectStudioTest, FromTheCommandLineTheBasicPreviewsShowThePicture)
{
    SeedShippedData((BinDir() + L"\\Data").c_str());
    theApp.m_cmdInfo.m_fileList.AddTail(SamplePicture().c_str());
    CMainFrameEffect* studio = OpenStudio();
    theApp.m_cmdInfo.m_fileList.RemoveAll();
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(studio->documentPath, SamplePicture());
    CFrameMethodBar& bar = studio->methodBar;
    EXPECT_EQ(bar.GetUnderlinedWindow()->GetActiveTab(), 0);
    EXPECT_TRUE(bar.basic.IsWindowVisible());
    CKQEffectListView& presets = bar.basic;
    ASSERT_TRUE(PumpUntil([&] { return !presets.m_bPreviewRunning && presets.GetItemCount() > 0; }, 30000));
    const CZVImage& shown = Background(studio);
    EXPECT_EQ(presets.m_previewSource.GetWidth(), DWORD(presets.m_nThumbWidth));
    EXPECT_EQ(presets.m_previewSource.GetHeight(), DWORD(int64_t(shown.GetHeight()) * presets.m_nThumbWidth / shown.GetWidth()));
}

TEST_F(EffectStudioTest, TheMethodListsTakeTheSkinsTint)
{
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    const COLORREF face = globalData.clrBarFace;
    globalData.clrBarFace = RGB(0, 64, 255);
    studio->ApplySkin();
    globalData.clrBarFace = face;
    CFrameMethodBar& bar = studio->methodBar;
    for (CKQPicListView* list : {static_cast<CKQPicListView*>(&bar.basic), static_cast<CKQPicListView*>(&bar.filter),
                                 static_cast<CKQPicListView*>(&bar.material.list), static_cast<CKQPicListView*>(&bar.frames)})
        EXPECT_EQ(list->m_clrBackground, RGB(64, 96, 191));
}

TEST_F(EffectStudioTest, APresetChangesTheStudiosPictureAsOneStepWithoutAFrameToClear)
{
    SeedShippedData((BinDir() + L"\\Data").c_str());
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    CKQEffectListView& presets = studio->methodBar.basic;
    const int negative = LoadBasicPresetsForNegative(presets);
    ASSERT_GE(negative, 0);

    // Nothing to work on yet.
    theApp.m_pMainWnd = studio;
    EXPECT_FALSE(presets.OnItemSingleSelected(negative));

    ASSERT_TRUE(studio->OpenPicture(SamplePicture().c_str()));
    theApp.m_pMainWnd = studio;
    CFrameView& view = studio->view;
    CDialogBarEffect& bar = studio->parameterBar;
    ASSERT_TRUE(bar.SetRowValue(CDialogBarEffect::Brightness, 20));
    CZVImage before;
    before.Copy(Background(studio));
    bar.GetDlgItem(IDC_CLEAR_FRAME)->EnableWindow(TRUE);
    bar.ClickButton(IDC_BRUSH_MOSAIC);
    ASSERT_GT(view.CurrentTool(), EditTool::MagicWand);
    ASSERT_TRUE(view.brushIcon.IsValid());
    const int steps = view.doc.history.GetCount();

    // The dialog is answered with OK.
    ASSERT_TRUE(presets.OnItemSingleSelected(negative));
    CZVImage negated;
    negated.Copy(before);
    negated.Negative();
    EXPECT_TRUE(SamePixels(Background(studio), negated));
    EXPECT_EQ(view.doc.history.GetCount(), steps + 1);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);
    EXPECT_TRUE(SamePixels(view.baseCopy, negated));
    EXPECT_FALSE(bar.GetDlgItem(IDC_CLEAR_FRAME)->IsWindowEnabled());
    EXPECT_EQ(view.CurrentTool(), EditTool::Pointer);
    EXPECT_FALSE(view.brushIcon.IsValid());
    EXPECT_FALSE(bar.IsPushed(IDC_BRUSH_MOSAIC));

    // The previews follow the studio's picture, not the editor's.
    presets.StartPreviewThread();
    ASSERT_TRUE(PumpUntil([&] { return !presets.m_bPreviewRunning && presets.GetItemCount() == int(presets.m_presets.size()); },
                          30000));
    EXPECT_EQ(presets.m_previewSource.GetWidth(), DWORD(presets.m_nThumbWidth));
    EXPECT_EQ(presets.m_previewSource.GetHeight(),
              DWORD(int64_t(negated.GetHeight()) * presets.m_nThumbWidth / negated.GetWidth()));
}

// The preset previews and the frame thumbnails show the picture as it is now: every change
// of it (an adjustment of the bar, a preset, Undo) makes them again from it.
TEST_F(EffectStudioTest, ThePreviewsAndFrameThumbnailsFollowEveryChangeOfThePicture)
{
    SeedShippedData((BinDir() + L"\\Data").c_str());
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CKQEffectListView& presets = studio->methodBar.basic;
    CKQFrameListView& frames = studio->methodBar.frames;
    const int negative = LoadBasicPresetsForNegative(presets);
    ASSERT_GE(negative, 0);
    // The picture made small, and how far two small pictures are apart (mean over the channels).
    const auto small = [](const CZVImage& picture, long width) {
        CZVImage out;
        const_cast<CZVImage&>(picture).Resample(width, long(int64_t(picture.GetHeight()) * width / picture.GetWidth()), 1, &out);
        return out;
    };
    const auto distance = [](const CZVImage& a, const CZVImage& b) {
        if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
            return 255.0;
        double sum = 0;
        for (DWORD y = 0; y < a.GetHeight(); ++y)
            for (DWORD x = 0; x < a.GetWidth(); ++x) {
                const RGBQUAD p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
                sum += std::abs(p.rgbRed - q.rgbRed) + std::abs(p.rgbGreen - q.rgbGreen) + std::abs(p.rgbBlue - q.rgbBlue);
            }
        return sum / (3.0 * a.GetWidth() * a.GetHeight());
    };
    const double tolerance = 6;
    // Both lists made from the picture: the presets' source and the frames' one close to it.
    const auto showing = [&](const CZVImage& picture) {
        const CZVImage forPresets = small(picture, presets.m_nThumbWidth), forFrames = small(picture, FRAME_PREVIEW_WIDTH);
        return PumpUntil([&] {
            CZVImage framed;
            return !presets.m_bPreviewRunning && distance(presets.m_previewSource, forPresets) < tolerance &&
                   frames.CopyPreviewSource(framed) && distance(framed, forFrames) < tolerance;
        }, 30000);
    };
    ASSERT_TRUE(showing(Background(studio))) << "the picture opened";

    CDialogBarEffect& bar = studio->parameterBar;
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"Hue 120", [&] { bar.SetRowValue(CDialogBarEffect::Hue, 120); }},
        {"Saturation -100", [&] { bar.SetRowValue(CDialogBarEffect::Saturation, -100); }},
        {"Undo", [&] { studio->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP); }},
        {"a preset", [&] { presets.OnItemSingleSelected(negative); }},   // its dialog answered with OK
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        CZVImage before;
        before.Copy(Background(studio));
        c.make();
        const CZVImage& now = Background(studio);
        ASSERT_GT(distance(small(before, FRAME_PREVIEW_WIDTH), small(now, FRAME_PREVIEW_WIDTH)), 2 * tolerance) << "a change to see";
        EXPECT_TRUE(showing(now));
    }
}

// Floated off the frame, the method bar's lists still work on the studio's picture: the
// previews show it, a preset changes it, a frame goes round it.
TEST_F(EffectStudioTest, AFloatedMethodBarsListsWorkOnTheStudiosPicture)
{
    CMainFrameEffect* studio = OpenSampleWithMethodBarFloated();
    ASSERT_NE(studio, nullptr);
    CFrameMethodBar& bar = studio->methodBar;
    ASSERT_NE(static_cast<CWnd*>(studio), bar.GetParent());
    CKQEffectListView& presets = bar.basic;
    const int negative = LoadBasicPresetsForNegative(presets);
    ASSERT_GE(negative, 0);

    // Another picture of another shape: the previews are made from it.
    ASSERT_TRUE(studio->OpenPicture((BinDir() + L"\\Data\\Sample\\Portrait.jpg").c_str()));
    theApp.m_pMainWnd = studio;
    const CZVImage& shown = Background(studio);
    presets.StartPreviewThread();
    ASSERT_TRUE(PumpUntil([&] { return !presets.m_bPreviewRunning && presets.GetItemCount() == int(presets.m_presets.size()); },
                          30000));
    EXPECT_EQ(presets.m_previewSource.GetWidth(), DWORD(presets.m_nThumbWidth));
    EXPECT_EQ(presets.m_previewSource.GetHeight(), DWORD(int64_t(shown.GetHeight()) * presets.m_nThumbWidth / shown.GetWidth()));

    // A preset, answered with OK, changes the picture.
    CZVImage before;
    before.Copy(Background(studio));
    ASSERT_TRUE(presets.OnItemSingleSelected(negative));
    CZVImage negated;
    negated.Copy(before);
    negated.Negative();
    EXPECT_TRUE(SamePixels(Background(studio), negated));

    // A frame goes round it.
    CKQFrameListView& frames = bar.frames;
    frames.UpdateResFolder(L"Data\\Frame\\Frame", -1);
    frames.WaitFolderWorker();
    ASSERT_GT(frames.GetItemCount(), 0);
    frames.ApplyFrame(0, true);   // the dialog is answered with OK
    EXPECT_FALSE(SamePixels(Background(studio), negated));
    EXPECT_TRUE(studio->parameterBar.GetDlgItem(IDC_CLEAR_FRAME)->IsWindowEnabled());
}

using testsupport::ClickInto;
using testsupport::IsAbove;

// The method list floated, its previews made again from a picture handed over meanwhile (as
// from a page slot), scrolled to its end and docked back: it rests on whole rows, so that
// each preset's picture stands above its own name, where a click takes that preset;
// the wheel and the scroll bar move it by whole rows.
TEST_F(EffectStudioTest, AMethodListDockedBackRestsOnWholeRows)
{
    SeedShippedData((BinDir() + L"\\Data").c_str());
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CFrameMethodBar& bar = studio->methodBar;
    CKQEffectListView& presets = bar.basic;
    ASSERT_GE(LoadBasicPresetsForNegative(presets), 0);
    const auto previewed = [&] {
        presets.StartPreviewThread();
        return PumpUntil([&] { return !presets.m_bPreviewRunning && presets.GetItemCount() == int(presets.m_presets.size()); },
                         30000);
    };
    ASSERT_TRUE(previewed());
    PumpPending();
    CRect window;
    bar.GetWindowRect(&window);
    const CRect caption = bar.GetCaptionRect() + window.TopLeft();
    bar.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.left + 10, caption.CenterPoint().y));
    PumpPending();
    CBCGPMiniFrameWnd* mini = bar.GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    // A picture handed over while the bar floats: the previews are made again.
    ASSERT_TRUE(studio->OpenPicture((BinDir() + L"\\Data\\Sample\\Portrait.jpg").c_str()));
    theApp.m_pMainWnd = studio;
    ASSERT_TRUE(previewed());
    // Floated lower than the list: it scrolls, a row a notch, down to its end.
    mini->SetWindowPos(nullptr, 0, 0, window.Width(), std::max(200, window.Height() / 2), SWP_NOMOVE | SWP_NOZORDER);
    PumpPending();
    ASSERT_TRUE(presets.m_layout.scrollBar);
    const int pitch = presets.m_layout.pitch;
    presets.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(pitch, presets.m_nScrollPos);
    EXPECT_TRUE(testsupport::RestsOnWholeRows(presets));
    presets.SendMessage(WM_VSCROLL, SB_LINEDOWN, LPARAM(presets.m_wndScrollBar.GetSafeHwnd()));
    EXPECT_EQ(2 * pitch, presets.m_nScrollPos);
    for (int notch = 0; notch < 40; ++notch)
        presets.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_TRUE(testsupport::RestsOnWholeRows(presets));
    EXPECT_TRUE(testsupport::ShowsTheLastWhole(presets));
    // Docked back at its end: still on whole rows.
    mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    PumpPending();
    ASSERT_EQ(nullptr, bar.GetParentMiniFrame());
    ASSERT_TRUE(presets.m_layout.scrollBar) << "the docked list is still longer than its pane";
    EXPECT_TRUE(testsupport::RestsOnWholeRows(presets)) << presets.m_nScrollPos;
    EXPECT_TRUE(testsupport::ShowsTheLastWhole(presets));
    // A click on a preset's picture, as the user sees it there, applies that preset: the first
    // one on the top row shown and the last one, each giving the picture that preset gives (its
    // dialog answered OK), which the preset a row away does not. Each applied preset makes the
    // previews again: the list stays at its end, on whole rows, where the user left it.
    // The picture an application gives, taken back with Undo afterwards.
    const auto applied = [&](const std::function<void()>& apply) {
        const uint64_t changes = studio->view.doc.history.GetChangeCount();
        apply();
        const bool changed = PumpUntil([&] { return studio->view.doc.history.GetChangeCount() != changes; }, 30000);
        CZVImage result;
        result.Copy(Background(studio));
        if (changed) {
            studio->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
            PumpPending();
        }
        return std::make_pair(changed, result);
    };
    const int columns = std::max(1, presets.m_layout.columns);
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last preset" : "the first on the top row");
        ASSERT_TRUE(PumpUntil([&] { return !presets.m_bPreviewRunning && presets.GetItemCount() == int(presets.m_presets.size()); },
                              30000));
        PumpPending();
        // Not scrolled again: the previews made anew after each preset left it where it was.
        EXPECT_TRUE(PumpUntil([&] { return testsupport::ShowsTheLastWhole(presets); }, 10000)) << presets.m_nScrollPos;
        ASSERT_TRUE(testsupport::RestsOnWholeRows(presets));
        ASSERT_TRUE(testsupport::ShowsTheLastWhole(presets));
        const KQ_PIC_LIST_VISIBLE* shown = nullptr;
        for (const KQ_PIC_LIST_VISIBLE& cell : presets.m_visible)
            if (cell.rect.top >= 0 && cell.rect.bottom <= presets.m_nClientHeight && (last ? cell.index == presets.GetItemCount() - 1 : !shown))
                shown = &cell;
        ASSERT_NE(nullptr, shown);
        const KQ_PIC_LIST_VISIBLE cell = *shown;
        // The middle of the cell's picture, in the window (a tool strip on top lies above the cells).
        const CPoint at(cell.rect.CenterPoint().x,
                        cell.rect.top + cell.rect.Height() / 3 + (presets.m_nType == KQ_TOOLBAR_TOP ? presets.m_nHeight : 0));
        const auto byClick = applied([&] {
            presets.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            presets.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            presets.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        });
        ASSERT_TRUE(byClick.first) << "a preset applied";
        const auto meant = applied([&] { presets.OnItemSingleSelected(cell.index); });
        EXPECT_TRUE(SamePixels(meant.second, byClick.second)) << "the preset under the pointer, " << cell.index;
        const int rowAway = cell.index >= columns ? cell.index - columns : cell.index + columns;
        const auto other = applied([&] { presets.OnItemSingleSelected(rowAway); });
        EXPECT_FALSE(SamePixels(other.second, byClick.second)) << "not the preset a row away, " << rowAway;
    }
}

// Floated by a double-click on its caption, the method bar stays above the studio and within
// reach whatever brings the studio up: its activation, a click on the picture, coming to front,
// being shown again after another mode took its place (which hides the bar with the studio).
TEST_F(EffectStudioTest, AFloatedMethodBarStaysAboveTheStudio)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CFrameMethodBar& bar = studio->methodBar;
    CRect window;
    bar.GetWindowRect(&window);
    const CRect caption = bar.GetCaptionRect() + window.TopLeft();
    ASSERT_FALSE(caption.IsRectEmpty());
    bar.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.left + 10, caption.CenterPoint().y));
    PumpPending();
    CBCGPMiniFrameWnd* mini = bar.GetParentMiniFrame();
    ASSERT_NE(nullptr, mini);
    const HWND floated = mini->m_hWnd;
    EXPECT_EQ(studio->m_hWnd, ::GetWindow(floated, GW_OWNER));
    const struct {
        const char* name;
        std::function<void()> bringUp;
    } steps[] = {
        {"studio activated", [&] { studio->SetActiveWindow(); }},
        {"floated bar activated", [&] { ::SetActiveWindow(floated); }},
        {"studio brought to top", [&] { studio->BringWindowToTop(); }},
        {"picture clicked", [&] { EXPECT_TRUE(ClickInto(studio->view.m_hWnd)); }},
        {"floated bar clicked", [&] { EXPECT_TRUE(ClickInto(mini->m_hWnd)); }},
        {"picture clicked again", [&] { EXPECT_TRUE(ClickInto(studio->view.m_hWnd)); }},
        {"studio to front", [&] { studio->ComeToFront(); }},
        {"studio shown again", [&] {
             // Hidden, as when another mode takes its place, the studio takes the bar along.
             studio->ShowWindow(SW_HIDE);
             EXPECT_FALSE(::IsWindowVisible(floated));
             studio->ShowWindow(SW_SHOWMAXIMIZED);
         }},
    };
    for (const auto& step : steps) {
        step.bringUp();
        EXPECT_TRUE(PumpUntil([&] { return IsAbove(floated, studio->m_hWnd); })) << step.name;
        EXPECT_TRUE(::IsWindowVisible(floated)) << step.name;
    }
}

// A preset's question, asked from the floated method bar while that bar is active, goes over the
// studio and holds it, the floated bar included (which cannot come over it); the studio brought
// up, it stays in front.
TEST_F(EffectStudioTest, APresetsQuestionFromTheFloatedBarIsOwnedByTheStudio)
{
    CMainFrameEffect* studio = OpenSampleWithMethodBarFloated();
    ASSERT_NE(studio, nullptr);
    CFrameMethodBar& bar = studio->methodBar;
    const HWND floated = bar.GetParentMiniFrame()->m_hWnd;
    CKQEffectListView& presets = bar.basic;
    const int negative = LoadBasicPresetsForNegative(presets);
    ASSERT_GE(negative, 0);
    ::SetActiveWindow(floated);
    ASSERT_TRUE(PumpUntil([&] { return ::GetActiveWindow() == floated; })) << "the floated bar is not active";

    HWND owner = nullptr;
    bool studioHeld = false, floatedHeld = false, aboveStudio = false;
    ::KillTimer(nullptr, m_timer);   // the question is answered here
    {
        testsupport::ModalStep step([&](HWND box) {
            owner = ::GetWindow(box, GW_OWNER);
            studioHeld = !studio->IsWindowEnabled();
            floatedHeld = !::IsWindowEnabled(floated);
            studio->BringWindowToTop();
            aboveStudio = IsAbove(box, studio->m_hWnd);
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        });
        presets.OnItemSingleSelected(negative);
        ASSERT_TRUE(step.Done());
    }
    m_timer = ::SetTimer(nullptr, 0, 100, AnswerBoxes);
    EXPECT_EQ(studio->m_hWnd, owner);
    EXPECT_TRUE(studioHeld);
    EXPECT_TRUE(floatedHeld);
    EXPECT_TRUE(aboveStudio);
    EXPECT_TRUE(studio->IsWindowEnabled());
    EXPECT_TRUE(::IsWindowEnabled(floated));
}

TEST_F(EffectStudioTest, AStickerGoesOntoTheStudiosPictureWithThePointer)
{
    SeedShippedData((BinDir() + L"\\Data").c_str());
    CMainFrameEffect* studio = OpenStudio();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CKQMaterialListView& stickers = studio->methodBar.material.list;
    stickers.UpdateResFolder(L"Data\\Material\\Text", -1);
    stickers.WaitFolderWorker();
    ASSERT_GT(stickers.GetItemCount(), 0);
    ASSERT_TRUE(stickers.IsFilesCached(0));
    // No picture: a double click on a sticker, or its add button, adds nothing and says why, as
    // the other tabs say it.
    studio->methodBar.GetUnderlinedWindow()->SetActiveTab(2);
    studio->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(PumpUntil([&] { return stickers.IsWindowVisible() != FALSE; }));
    const std::wstring why = TranslateString(L"Please add a picture file to be processed");
    const auto noted = [&] {
        for (HWND window : testsupport::ThreadWindows(::GetCurrentThreadId())) {
            wchar_t text[256] = {};
            ::GetWindowTextW(window, text, 256);
            if (dynamic_cast<CKQPPopupWindow*>(CWnd::FromHandlePermanent(window)) && ::IsWindowVisible(window) && why == text)
                return true;
        }
        return false;
    };
    for (const bool addButton : {false, true}) {
        SCOPED_TRACE(addButton ? "the add button" : "a double click");
        CloseAllPopupWnd();
        const POINT at = testsupport::PointOnItem(stickers, 0, addButton);
        ASSERT_GE(at.x, 0) << "the first sticker is not on screen";
        testsupport::ClickListAt(stickers, at, !addButton);
        EXPECT_TRUE(PumpUntil(noted)) << "the note";
        EXPECT_FALSE(studio->HasPicture());
    }
    EXPECT_FALSE(stickers.AddMaterial(0));
    CloseAllPopupWnd();

    ASSERT_TRUE(studio->OpenPicture(SamplePicture().c_str()));
    theApp.m_pMainWnd = studio;
    CFrameView& view = studio->view;
    studio->parameterBar.ClickButton(IDC_BRUSH_BLUR);
    ASSERT_GT(view.CurrentTool(), EditTool::MagicWand);
    ASSERT_TRUE(view.brushIcon.IsValid());
    const size_t layers = view.doc.layers.layers.size();
    ASSERT_TRUE(stickers.AddMaterial(0));
    ASSERT_EQ(view.doc.layers.layers.size(), layers + 1);
    const CLayerInfo& sticker = view.doc.layers.layers.back();
    EXPECT_EQ(view.doc.layers.currentId, sticker.id);
    EXPECT_EQ(view.CurrentTool(), EditTool::Pointer);
    EXPECT_FALSE(view.brushIcon.IsValid());
    // Centred on the picture, give or take a pixel of rounding.
    const CLayerDocument& doc = view.doc;
    EXPECT_NEAR(2 * (sticker.location.x - doc.canvasRect.left) / doc.zoom + sticker.width, doc.docWidth, 2);
    EXPECT_NEAR(2 * (sticker.location.y - doc.canvasRect.top) / doc.zoom + sticker.height, doc.docHeight, 2);
}

TEST_F(EffectStudioTest, AFrameStaysUnderLaterChangesUntilClearedOrUndone)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CFrameView& view = studio->view;
    CDialogBarEffect& bar = studio->parameterBar;
    CKQFrameListView& frames = studio->methodBar.frames;
    frames.UpdateResFolder(L"Data\\Frame\\Frame", -1);
    frames.WaitFolderWorker();
    ASSERT_GT(frames.GetItemCount(), 0);
    CWnd* clear = bar.GetDlgItem(IDC_CLEAR_FRAME);
    CZVImage opened;
    opened.Copy(Background(studio));
    // The thumbnails frame the studio's picture.
    frames.UpdatePreviewSource();
    CZVImage preview;
    ASSERT_TRUE(frames.CopyPreviewSource(preview));
    EXPECT_EQ(preview.GetWidth(), DWORD(FRAME_PREVIEW_WIDTH));
    EXPECT_EQ(preview.GetHeight(), DWORD(opened.GetHeight() * FRAME_PREVIEW_WIDTH / opened.GetWidth()));
    auto frame = [&] {
        frames.ApplyFrame(0, true);   // the dialog is answered with OK
        return clear->IsWindowEnabled() != FALSE;
    };

    // The frame goes into the base copy: brightness +30 brightens photo and frame alike.
    ASSERT_TRUE(frame());
    CZVImage framed;
    framed.Copy(Background(studio));
    ASSERT_FALSE(SamePixels(framed, opened));
    ASSERT_TRUE(bar.SetRowValue(CDialogBarEffect::Brightness, 30));
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(framed, 30, 0)));
    EXPECT_TRUE(clear->IsWindowEnabled());
    // The studio as the user sees it now, on the frame page, for a look.
    studio->methodBar.GetUnderlinedWindow()->SetActiveTab(3);
    frames.WaitFolderWorker();
    // The thumbnails in view come in and are drawn.
    const auto thumbnailsIn = [&] {
        frames.Lock();
        bool in = !frames.m_visible.empty();
        for (const KQ_PIC_LIST_VISIBLE& cell : frames.m_visible)
            in = in && cell.item.pImage != &frames.m_imgLoading[0] && cell.item.pImage != &frames.m_imgLoading[1];
        frames.Unlock();
        return in && !frames.m_bAnimating && !frames.m_bRepaintNeeded;
    };
    EXPECT_TRUE(PumpUntil(thumbnailsIn, 30000)) << "the frames' thumbnails come in";
    studio->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    EXPECT_TRUE(SaveStudioPicture(studio->m_hWnd, L"studio-frame.png"));

    // "Clear frame" takes the frame away and keeps the +30; it then has nothing more to do.
    bar.ClickButton(IDC_CLEAR_FRAME);
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(opened, 30, 0)));
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 30);
    EXPECT_FALSE(clear->IsWindowEnabled());

    // A brush stroke after a frame keeps the frame for good.
    ASSERT_TRUE(frame());
    bar.ClickButton(IDC_BRUSH_GREY);
    Drag(studio, 20, 120, static_cast<int>(opened.GetHeight()) / 2);
    EXPECT_FALSE(clear->IsWindowEnabled());
    bar.ClickButton(IDC_SELECT_POINTER);

    // Undo takes the frame away, and a later change does not bring it back.
    CZVImage before;
    before.Copy(Background(studio));
    ASSERT_TRUE(frame());
    view.Undo();
    EXPECT_TRUE(SamePixels(Background(studio), before));
    EXPECT_FALSE(clear->IsWindowEnabled());
    EXPECT_TRUE(SamePixels(view.baseCopy, before));
    ASSERT_TRUE(bar.SetRowValue(CDialogBarEffect::Brightness, 10));
    EXPECT_TRUE(SamePixels(Background(studio), Adjusted(before, 10, 0)));

    // A picture the studio takes anew after a frame (a file opened, the cosmetics' work handed
    // back, a picture handed in) leaves nothing to clear: "Clear frame" would put back the
    // picture from before the frame over it.
    CZVImage other;
    ASSERT_TRUE(other.Create(64, 48, 24));
    for (DWORD y = 0; y < 48; ++y)
        for (DWORD x = 0; x < 64; ++x)
            other.SetPixelColor(x, y, RGBQUAD{static_cast<BYTE>(y * 5), static_cast<BYTE>(x * 3), 200, 0});
    const struct {
        const char* name;
        std::function<void()> take;
    } anew[] = {{"opened", [&] { ASSERT_TRUE(studio->OpenPicture(SamplePicture().c_str())); }},
                {"handed back", [&] { studio->TakeHandedBack(other); }},
                {"handed in", [&] { ASSERT_TRUE(studio->TakeHandedOver(&other)); }}};
    for (const auto& a : anew) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(frame());
        a.take();
        CZVImage taken;
        taken.Copy(Background(studio));
        EXPECT_FALSE(clear->IsWindowEnabled());
        bar.ClickButton(IDC_CLEAR_FRAME);
        EXPECT_TRUE(SamePixels(Background(studio), taken));
    }
}

// The picture in the studio already shows its colour settings: a frame goes on it as shown, so
// the photo inside the frame is brightened once, and the rows start again from 0.
TEST_F(EffectStudioTest, AFrameTakesThePictureAsShownBrightenedOnce)
{
    CMainFrameEffect* studio = OpenSample();
    ASSERT_NE(studio, nullptr);
    theApp.m_pMainWnd = studio;
    CDialogBarEffect& bar = studio->parameterBar;
    CKQFrameListView& frames = studio->methodBar.frames;
    frames.UpdateResFolder(L"Data\\Frame\\Frame", -1);
    frames.WaitFolderWorker();
    ASSERT_GT(frames.GetItemCount(), 0);
    const CZVImage once = Adjusted(Background(studio), 50, 0);
    const CZVImage twice = Adjusted(once, 50, 0);
    ASSERT_TRUE(bar.SetRowValue(CDialogBarEffect::Brightness, 50));
    frames.ApplyFrame(0, true);   // the dialog is answered with OK
    const int x = static_cast<int>(once.GetWidth()) / 2, y = static_cast<int>(once.GetHeight()) / 2;
    const RGBQUAD framed = PixelAt(Background(studio), x, y), shown = PixelAt(once, x, y), doubled = PixelAt(twice, x, y);
    ASSERT_NE(shown.rgbRed + shown.rgbGreen + shown.rgbBlue, doubled.rgbRed + doubled.rgbGreen + doubled.rgbBlue);
    EXPECT_EQ(framed.rgbRed, shown.rgbRed);
    EXPECT_EQ(framed.rgbGreen, shown.rgbGreen);
    EXPECT_EQ(framed.rgbBlue, shown.rgbBlue);
    EXPECT_EQ(bar.Value(CDialogBarEffect::Brightness), 0);
    EXPECT_TRUE(bar.GetDlgItem(IDC_CLEAR_FRAME)->IsWindowEnabled());
}

TEST(StudioRulesTest, BrushesOfTheStudioTools)
{
    struct Case {
        int tool;
        bool has;
        int kind, mosaic;
    };
    const Case cases[] = {{23, true, 5, 4}, {31, true, 4, 12}, {32, true, 13, 4}, {33, true, 17, 4},
                          {34, true, 14, 4}, {26, false, 0, 0}, {3, false, 0, 0},  {12, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        StudioBrush brush{-1, -1};
        ASSERT_EQ(StudioBrushOf(c.tool, 12, brush), c.has);
        if (c.has) {
            EXPECT_EQ(brush.kind, c.kind);
            EXPECT_EQ(brush.mosaic, c.mosaic);
        }
    }
}

TEST(StudioRulesTest, BrushSizesFollowTheShorterSideWithinTheirRows)
{
    struct Case {
        int width, height, pen, mosaic;
    };
    const Case cases[] = {
        {300, 200, 50, 8}, {4000, 3000, 375, 30}, {3000, 4000, 375, 30}, {0, 0, 50, 8}, {20000, 12000, 999, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(DefaultPenSize(c.width, c.height), c.pen);
        EXPECT_EQ(DefaultMosaicSize(c.width, c.height), c.mosaic);
    }
}

} // namespace
