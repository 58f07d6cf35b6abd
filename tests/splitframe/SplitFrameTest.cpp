// The split frame in real windows: what it is made of and how it reads in Chinese, the enable
// rules by opener, picture and mode, open, the export dialog and the export, closing by opener,
// mail, print and the clipboard, and the hand-overs (recording targets stand for the page maker
// and the combiner; the editor is the real one).
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "CaptionStrip.h"
#include "DlgSplitExport.h"
#include "DragDataSource.h"
#include "FakeMapiClient.h"
#include "FakePrinting.h"
#include "FileDialogDriver.h"
#include "LumivoToolsApp.h"
#include "MailClient.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "MainFrameSplit.h"
#include "KQPPopupWindow.h"
#include "PictureReadAhead.h"
#include "PrintDialog.h"
#include "QueuedBoxAnswers.h"
#include "SplitBarIds.h"
#include "SplitFrameIds.h"
#include "TestSupport.h"
#include "WindowOrder.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

using testsupport::AnswerBoxes;
using testsupport::BinDir;
using testsupport::ClipboardPictureSize;
using testsupport::FakePrinting;
using testsupport::g_answers;
using testsupport::g_boxTexts;
using testsupport::TempFolder;

// The page maker or the combiner as the splitter sees it, open once the splitter opened it.
struct PiecesTarget : IModeTarget, IPiecesTarget {
    void SetOpenerCode(int32_t c) override { code = c; }
    int32_t GetOpenerCode() const override { return code; }
    void SetGiverCode(int32_t c) override { giver = c; }
    bool TakeHandedOver(const CZVImage*) override { return true; }
    void TakeHandedBack(const CZVImage&) override {}
    void ComeToFront() override {}
    bool TakePieces(std::vector<CZVImage>& given, int r, int c, SIZE size) override
    {
        if (refuse)
            return false;
        pieces = given;
        rows = r;
        columns = c;
        cell = size;
        return true;
    }
    bool refuse = false;   // takes no piece
    bool open = false;
    int32_t code = -1;
    int32_t giver = -1;
    std::vector<CZVImage> pieces;
    int rows = 0, columns = 0;
    SIZE cell = {0, 0};
};

class CSplitTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CSplitTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
    IModeTarget* GetModeTarget(ModeKind kind) override
    {
        if (kind == ModeKind::Page || kind == ModeKind::Combine) {
            PiecesTarget* target = kind == ModeKind::Page ? page.get() : combine.get();
            return target && target->open ? target : nullptr;
        }
        return CLumivoToolsApp::GetModeTarget(kind);
    }
    IModeTarget* OpenModeTarget(ModeKind kind) override
    {
        if (kind == ModeKind::Page || kind == ModeKind::Combine) {
            PiecesTarget* target = kind == ModeKind::Page ? page.get() : combine.get();
            if (target)
                target->open = true;
            return target;
        }
        return CLumivoToolsApp::OpenModeTarget(kind);
    }
    std::unique_ptr<PiecesTarget> page, combine;
};
CSplitTestApp theApp;

std::wstring SamplePicture()
{
    return BinDir() + L"\\Data\\Sample\\Lakeside.jpg";
}

// A picture file of the size, in a gradient.
std::wstring PutPicture(const TempFolder& folder, const wchar_t* name, int width, int height)
{
    CZVImage picture;
    picture.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixelColor(x, y, RGBQUAD{static_cast<BYTE>(x), static_cast<BYTE>(y), 90, 0});
    const std::wstring path = folder.At(name);
    picture.SaveFile(path.c_str(), CXIMAGE_FORMAT_PNG);
    return path;
}

// The enabled and checked state an update handler gives.
class StateItem : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        enabled = on != FALSE;
    }
    void SetCheck(int check) override { checked = check != 0; }
    bool enabled = true;
    bool checked = false;
};

StateItem Update(CWnd& frame, UINT id)
{
    StateItem item;
    item.m_nID = id;
    frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &item, nullptr);
    return item;
}

std::wstring TextOf(CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text.GetString();
}

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(data.cFileName, L".") != 0 && wcscmp(data.cFileName, L"..") != 0)
            names.push_back(data.cFileName);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return names;
}

class SplitFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_answers.clear();
        g_boxTexts.clear();
        m_timer = ::SetTimer(nullptr, 0, 50, AnswerBoxes);
        theApp.page = std::make_unique<PiecesTarget>();
        theApp.combine = std::make_unique<PiecesTarget>();
        // Every test starts from the default grid, whatever an earlier run left in the profile.
        theApp.WriteProfileInt(L"Split", L"Rows", 3);
        theApp.WriteProfileInt(L"Split", L"Columns", 3);
    }
    void TearDown() override
    {
        if (theApp.m_pSplitFrame && theApp.m_pSplitFrame->m_hWnd) {
            theApp.m_pMainWnd = nullptr;
            theApp.m_pSplitFrame->DestroyWindow();
        }
        theApp.m_pSplitFrame = nullptr;
        if (theApp.m_pEditorFrame && theApp.m_pEditorFrame->m_hWnd) {
            while (CMDIChildWnd* child = theApp.m_pEditorFrame->MDIGetActive())
                child->DestroyWindow();
            theApp.m_pEditorFrame->DestroyWindow();
        }
        theApp.m_pEditorFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
        PumpPending();
        ::KillTimer(nullptr, m_timer);
        DrainQuit();
    }
    // The frame the application opens, with the picture (none for an empty path).
    CMainFrameSplit* OpenFrame(const std::wstring& picture = SamplePicture())
    {
        theApp.ShowSplitFrame();
        CMainFrameSplit* frame = theApp.m_pSplitFrame;
        if (!frame)
            return nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(0, 0, 1100, 760);
        frame->RecalcLayout();
        if (!picture.empty() && !frame->OpenPicture(picture.c_str()))
            return nullptr;
        PumpPending();
        return frame;
    }
    // The export as the dialog would run it, into the folder, as PNG unless told.
    static void ExportInto(CMainFrameSplit& frame, const std::wstring& folder, int typeCode = CXIMAGE_FORMAT_PNG,
                           INT_PTR answer = IDOK)
    {
        frame.openFolder = [](const std::wstring&) {};
        frame.runExportDialog = [folder, typeCode, answer](CDlgSplitExport& dialog) {
            dialog.m_folder = folder;
            dialog.m_typeCode = typeCode;
            dialog.m_openFolder = FALSE;
            return answer;
        };
    }
    // The suffix the pieces' folders carry for the split bar's grid ("_2×3").
    static std::wstring GridSuffix(const CMainFrameSplit& frame)
    {
        wchar_t grid[32];
        swprintf(grid, 32, L"_%d\u00D7%d", frame.splitBar.m_rows, frame.splitBar.m_columns);
        return grid;
    }
    // Split mode on, the export set to go into a new folder `out` of temp (ExportInto): that folder.
    static std::wstring SplitIntoNewFolder(CMainFrameSplit& frame, TempFolder& temp)
    {
        frame.splitBar.EnterSplitMode();
        const std::wstring out = temp.At(L"out");
        EXPECT_TRUE(::CreateDirectoryW(out.c_str(), nullptr));
        ExportInto(frame, out);
        return out;
    }
    static bool DrainQuit()
    {
        MSG msg;
        bool quit = false;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            quit = true;
        return quit;
    }
    UINT_PTR m_timer = 0;
};

TEST_F(SplitFrameTest, CreationInventory)
{
    CMainFrameSplit* frame = OpenFrame(L"");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(static_cast<IModeTarget*>(frame), theApp.GetModeTarget(ModeKind::Split));
    EXPECT_EQ(kCaptureToSplit, frame->GetOpenerCode());
    EXPECT_EQ(std::wstring(TranslateString(L"Split")), TextOf(*frame));
    for (UINT id : {ID_SPLIT_CAPTION_MENU, ID_SPLIT_TO_PAGE, ID_SPLIT_TO_EDITOR, ID_SPLIT_CAPTION_SKIN})
        EXPECT_NE(nullptr, frame->ribbon.FindByID(id)) << id;
    const UINT order[] = {ID_SPLIT_OPEN,         ID_SPLIT_EXPORT,    0, ID_FILE_PRINT_PICTURE, ID_FILE_EMAIL, 0,
                          ID_EDIT_UNDO_STEP,     ID_EDIT_REDO_STEP,  0, ID_IMAGE_FLIP_HORIZONTAL, ID_IMAGE_FLIP_VERTICAL,
                          ID_IMAGE_ROTATE,       0,                  ID_ZOOM_IN_STEP, ID_ZOOM_OUT_STEP};
    ASSERT_EQ(static_cast<int>(std::size(order)), frame->toolBar.GetCount());
    for (int i = 0; i < frame->toolBar.GetCount(); ++i)
        EXPECT_EQ(order[i], frame->toolBar.GetItemID(i)) << i;
    // The settings bar lies above the view; the preview and the file list are tabs of one pane,
    // the preview in front.
    CRect bar, view;
    frame->splitBar.GetWindowRect(&bar);
    frame->view.GetWindowRect(&view);
    EXPECT_LE(bar.bottom, view.top);
    EXPECT_EQ(std::wstring(TranslateString(L"Split bar")), TextOf(frame->splitBar));
    CBCGPTabbedControlBar* tabs = frame->previewBar.GetParentTabbedBar();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(tabs, frame->listBar.GetParentTabbedBar());
    EXPECT_TRUE(frame->previewBar.IsWindowVisible());
    EXPECT_EQ(std::wstring(TranslateString(L"Image")), TextOf(frame->previewBar));
    EXPECT_EQ(std::wstring(TranslateString(L"File list")), TextOf(frame->listBar));
    for (UINT id : std::initializer_list<UINT>{ID_STATUS_READY, ID_STATUS_INFO, ID_STATUS_POSITION, ID_STATUS_RECT, ID_STATUS_CLIPBOARD, ID_STATUS_EMAIL,
                    ID_STATUS_PRINT, ID_STATUS_ZOOM, ID_STATUS_ZOOM_SLIDER})
        EXPECT_NE(nullptr, frame->statusBar.FindElement(id)) << id;
    EXPECT_FALSE(frame->statusBar.FindElement(ID_SPLIT_EXPORT_CANCEL)->IsVisible());
    ASSERT_NE(nullptr, frame->zoom.slider);
    EXPECT_EQ(20, frame->zoom.slider->GetPos());
    EXPECT_EQ(320, frame->zoom.slider->GetRangeMax());
    // Tool tips: the splitter's own words for its hand-overs and Open, the kit's for the rest.
    const struct {
        UINT id;
        const wchar_t* text;
    } tips[] = {{ID_SPLIT_TO_PAGE, L"Split the picture to page"}, {ID_SPLIT_TO_EDITOR, L"Modify picture"},
                {ID_SPLIT_OPEN, L"Add picture"},                 {ID_SPLIT_EXPORT, L"Export your pictures"},
                {ID_ZOOM_IN_STEP, L"Zoom in"},                   {ID_IMAGE_ROTATE, L"Rotate"}};
    for (const auto& t : tips) {
        CBCGPToolbarButton button(t.id, -1);
        CString text;
        EXPECT_TRUE(frame->GetToolbarButtonToolTipText(&button, text));
        EXPECT_EQ(std::wstring(TranslateString(t.text)), std::wstring(text)) << t.id;
    }
    // The keys: Ctrl+O open, Ctrl+E export, Ctrl+Z undo, Ctrl+R redo, Ctrl+P print, Ctrl with
    // plus and minus (both keyboards' keys) zoom.
    ACCEL keys[32];
    const int count = ::CopyAcceleratorTableW(frame->m_hAccelTable, keys, 32);
    auto command = [&](WORD key) {
        for (int i = 0; i < count; ++i)
            if (keys[i].key == key && (keys[i].fVirt & FCONTROL) && (keys[i].fVirt & FVIRTKEY))
                return static_cast<UINT>(keys[i].cmd);
        return 0u;
    };
    EXPECT_EQ(static_cast<UINT>(ID_SPLIT_OPEN), command('O'));
    EXPECT_EQ(static_cast<UINT>(ID_SPLIT_EXPORT), command('E'));
    EXPECT_EQ(static_cast<UINT>(ID_EDIT_UNDO_STEP), command('Z'));
    EXPECT_EQ(static_cast<UINT>(ID_EDIT_REDO_STEP), command('R'));
    EXPECT_EQ(static_cast<UINT>(ID_FILE_PRINT_PICTURE), command('P'));
    for (WORD key : {VK_OEM_PLUS, VK_ADD})
        EXPECT_EQ(static_cast<UINT>(ID_ZOOM_IN_STEP), command(key)) << key;
    for (WORD key : {VK_OEM_MINUS, VK_SUBTRACT})
        EXPECT_EQ(static_cast<UINT>(ID_ZOOM_OUT_STEP), command(key)) << key;
    // A second call raises the same frame.
    theApp.ShowSplitFrame();
    EXPECT_EQ(frame, theApp.m_pSplitFrame);
}

TEST_F(SplitFrameTest, ActivationTakesTheSplitSettingsAndChineseRetitlesEveryCaption)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = nullptr;
    theApp.SetRegistryBase(L"StartPage Settings");
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(frame, theApp.m_pMainWnd);
    EXPECT_EQ(L"Split Settings", std::wstring(theApp.GetRegistryBase()));

    auto captions = [&] {
        std::vector<std::wstring> texts = {TextOf(*frame), TextOf(frame->previewBar), TextOf(frame->listBar),
                                           TextOf(frame->splitBar), TextOf(*frame->splitBar.GetDlgItem(IDC_SPLIT_ROWS_LABEL))};
        for (UINT id : {ID_SPLIT_CAPTION_MENU, ID_SPLIT_TO_PAGE, ID_SPLIT_TO_EDITOR, ID_SPLIT_CAPTION_SKIN})
            texts.push_back(frame->ribbon.FindByID(id)->GetText());
        wchar_t item[64] = {};
        for (UINT id : {ID_SPLIT_TO_EDITOR, ID_SPLIT_SHOW_LIST, ID_FILE_PRINT_PICTURE, ID_APP_EXIT}) {
            ::GetMenuStringW(frame->mainMenu, id, item, 64, MF_BYCOMMAND);
            texts.push_back(item);
        }
        for (int i = 0; i < frame->toolBar.GetCount(); ++i)
            if (frame->toolBar.GetItemID(i) == ID_SPLIT_EXPORT)
                texts.push_back(frame->toolBar.GetButton(i)->m_strText.GetString());
        texts.push_back(frame->statusBar.FindElement(ID_STATUS_CLIPBOARD)->GetText());
        return texts;
    };
    const std::vector<std::wstring> english = captions();
    EXPECT_EQ(L"Export your pictures", english.back() == L"" ? L"" : english[english.size() - 2]);
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
    frame->UpdateTexts();
    const std::vector<std::wstring> chinese = captions();
    LoadCurrentLanguage();
    frame->UpdateTexts();
    ASSERT_EQ(english.size(), chinese.size());
    for (size_t i = 0; i < english.size(); ++i)
        EXPECT_NE(english[i], chinese[i]) << i << ": " << std::string(english[i].begin(), english[i].end());
    EXPECT_EQ(english, captions());
}

// In either language and layout every control of the settings bar shows whole inside the bar,
// none over another, and the view starts below the bar (the test list runs this at 192 dots per
// inch too, where one row is wider than the frame and the bar takes a second).
TEST_F(SplitFrameTest, TheSettingsBarHoldsItsControlsWhole)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CDialogBarSplit& bar = frame->splitBar;
    auto check = [&] {
        CRect place, view;
        bar.GetWindowRect(&place);
        frame->view.GetWindowRect(&view);
        EXPECT_LE(place.bottom, view.top);
        for (const std::string& fault : testsupport::ControlsNotWhole(bar.m_hWnd))
            ADD_FAILURE() << fault;
    };
    const std::wstring chinese = std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt";
    for (bool translated : {false, true}) {
        if (translated) {
            ASSERT_TRUE(LoadLanguageFile(chinese.c_str()));
            frame->UpdateTexts();
        }
        SCOPED_TRACE(translated ? "Chinese" : "English");
        {
            SCOPED_TRACE("split");
            check();
        }
        bar.EnterCropMode();
        frame->RecalcLayout();
        {
            SCOPED_TRACE("crop");
            check();
        }
        bar.EnterSplitMode();
        frame->RecalcLayout();
    }
    LoadCurrentLanguage();
    frame->UpdateTexts();
}

// Opener (start page, editor, command line) x picture or none x split or crop.
TEST_F(SplitFrameTest, EnableTableByOpenerPictureAndMode)
{
    for (int32_t opener : {kCaptureToSplit, kEditorToSplit, kCommandLineToSplit})
        for (bool picture : {false, true})
            for (bool split : {true, false}) {
                SCOPED_TRACE(testing::Message() << "opener " << opener << " picture " << picture << " split " << split);
                CMainFrameSplit* frame = OpenFrame(picture ? SamplePicture() : L"");
                ASSERT_NE(nullptr, frame);
                frame->openerCode = opener;
                if (split)
                    frame->splitBar.EnterSplitMode();
                else
                    frame->splitBar.EnterCropMode();
                const bool free = opener != kEditorToSplit;
                EXPECT_EQ(free && picture, Update(*frame, ID_SPLIT_TO_EDITOR).enabled);
                EXPECT_EQ(free && picture, Update(*frame, ID_SPLIT_TO_COSMET).enabled);
                EXPECT_EQ(free && picture && split, Update(*frame, ID_SPLIT_TO_PAGE).enabled);
                EXPECT_EQ(free && picture && split, Update(*frame, ID_SPLIT_TO_COMBINE).enabled);
                for (UINT id : {ID_SPLIT_EXPORT, ID_IMAGE_FLIP_HORIZONTAL, ID_IMAGE_ROTATE, ID_FILE_EMAIL})
                    EXPECT_EQ(picture, Update(*frame, id).enabled) << id;
                EXPECT_TRUE(Update(*frame, ID_SPLIT_OPEN).enabled);
                // The idle pass greys what cannot act: the caption buttons as their menu items, and
                // the settings bar's buttons that act on the picture.
                theApp.m_pMainWnd = frame;
                frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
                frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
                for (UINT id : {UINT(ID_SPLIT_TO_EDITOR), UINT(ID_SPLIT_TO_PAGE)}) {
                    CBCGPBaseRibbonElement* button = frame->ribbon.FindByID(id);
                    ASSERT_NE(nullptr, button) << id;
                    EXPECT_EQ(Update(*frame, id).enabled, !button->IsDisabled()) << "caption button " << id;
                    EXPECT_EQ(Update(*frame, id).enabled, testsupport::CaptionButtonDrawnLive(frame->ribbon, id))
                        << "caption button " << id << " drawn as its state";
                }
                for (UINT id : {UINT(IDC_SPLIT_TO_COMBINE), UINT(IDC_SPLIT_CROP)}) {
                    CWnd* button = frame->splitBar.GetDlgItem(id);
                    ASSERT_NE(nullptr, button) << id;
                    EXPECT_EQ(picture, button->IsWindowEnabled() != FALSE) << "bar button " << id;
                }
                EXPECT_EQ(std::wstring(TranslateString(split ? L"Split" : L"Crop")), TextOf(*frame));
                theApp.m_pMainWnd = nullptr;
                frame->DestroyWindow();
                theApp.m_pSplitFrame = nullptr;
                PumpPending();
            }

    // From the editor the bar's own button still hands the pieces to the combiner.
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->openerCode = kEditorToSplit;
    frame->splitBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPLIT_TO_COMBINE, BN_CLICKED),
                                reinterpret_cast<LPARAM>(frame->splitBar.GetDlgItem(IDC_SPLIT_TO_COMBINE)->m_hWnd));
    EXPECT_EQ(9u, theApp.combine->pieces.size());
    EXPECT_EQ(kSplitToCombine, theApp.combine->code);
}

// The splitter's own Open, its dialog answered with a picture, then one real click on the
// settings bar's "Crop" (the bar lays itself out again for the picture meanwhile): the click
// acts, in either language.
TEST_F(SplitFrameTest, OneClickOnCropActsAfterTheOpenDialog)
{
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        if (chinese)
            ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"Simplified Chinese.txt").c_str()));
        CMainFrameSplit* frame = OpenFrame(L"");
        ASSERT_NE(nullptr, frame);
        frame->UpdateTexts();
        ASSERT_TRUE(PumpUntil([frame] {
            if (::GetForegroundWindow() != frame->m_hWnd)
                ::SetForegroundWindow(frame->m_hWnd);
            return ::GetForegroundWindow() == frame->m_hWnd && ::GetActiveWindow() == frame->m_hWnd;
        }));
        {
            testsupport::FileDialogAnswers answers({SamplePicture()});
            frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
            EXPECT_EQ(1u, answers.Captions().size()) << "no Open dialog came";
        }
        ASSERT_TRUE(PumpUntil([frame] { return frame->HasPicture(); }));
        EXPECT_EQ(SamplePicture(), std::wstring(frame->view.picturePath.GetString()));
        ASSERT_TRUE(frame->view.IsSplitMode());
        CWnd* crop = frame->splitBar.GetDlgItem(IDC_CROP_RADIO);
        ASSERT_NE(nullptr, crop);
        ASSERT_TRUE(testsupport::ClickInto(crop->m_hWnd));
        EXPECT_TRUE(PumpUntil([frame] { return !frame->view.IsSplitMode(); }, 3000)) << "the first click was lost";
        EXPECT_EQ(BST_CHECKED, frame->splitBar.IsDlgButtonChecked(IDC_CROP_RADIO));
        if (chinese)
            LoadCurrentLanguage();
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pSplitFrame = nullptr;
        PumpPending();
    }
}

TEST_F(SplitFrameTest, UndoOnlyInCropModeZoomLimitsAndOpenOfSeveralFiles)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->splitBar.EnterCropMode();
    EXPECT_FALSE(Update(*frame, ID_EDIT_UNDO_STEP).enabled);
    // A drawn rectangle, cropped: one undo step.
    const CRect& canvas = frame->view.doc.canvasRect;
    frame->view.cropTracker.m_rect.SetRect(canvas.left + 10, canvas.top + 10, canvas.left + 110, canvas.top + 90);
    frame->SetCropSize(100, 80);
    ASSERT_TRUE(frame->view.ApplyCrop());
    EXPECT_TRUE(Update(*frame, ID_EDIT_UNDO_STEP).enabled);
    EXPECT_FALSE(Update(*frame, ID_EDIT_REDO_STEP).enabled);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
    EXPECT_TRUE(Update(*frame, ID_EDIT_REDO_STEP).enabled);
    EXPECT_EQ(640, frame->splitBar.m_pictureWidth);
    frame->splitBar.EnterSplitMode();
    EXPECT_FALSE(Update(*frame, ID_EDIT_REDO_STEP).enabled);
    EXPECT_FALSE(Update(*frame, ID_EDIT_UNDO_STEP).enabled);

    // Zoom stops at 1600 % and 5 %.
    for (int i = 0; i < 40; ++i)
        frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    EXPECT_FLOAT_EQ(16.0f, frame->view.doc.zoom);
    EXPECT_FALSE(Update(*frame, ID_ZOOM_IN_STEP).enabled);
    for (int i = 0; i < 60; ++i)
        frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
    EXPECT_GE(frame->view.doc.zoom, 0.05f);
    EXPECT_LT(frame->view.doc.zoom, 0.055f);
    EXPECT_FALSE(Update(*frame, ID_ZOOM_OUT_STEP).enabled);
    Update(*frame, ID_ZOOM_IN_STEP);   // the idle update puts the pane on the zoom
    EXPECT_EQ(L" 5%", std::wstring(frame->zoom.pane->GetText()));

    // Open: every chosen file a row, the last one shown with its path, nothing exported since.
    TempFolder temp;
    const std::wstring a = PutPicture(temp, L"a.png", 120, 90), b = PutPicture(temp, L"b.png", 200, 100);
    frame->exported = 1;
    frame->choosePictures = [&](std::vector<std::wstring>& paths) {
        paths = {a, b};
        return true;
    };
    const size_t rows = frame->listBar.Files().size();
    frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
    const std::vector<std::wstring> listed = frame->listBar.Files();
    ASSERT_EQ(rows + 2, listed.size());
    EXPECT_EQ(a, listed[rows]);
    EXPECT_EQ(b, listed[rows + 1]);
    EXPECT_EQ(b, std::wstring(frame->view.picturePath.GetString()));
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(0, frame->exported);
    // Cancelled: nothing changes.
    frame->choosePictures = [](std::vector<std::wstring>&) { return false; };
    frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
    EXPECT_EQ(listed.size(), frame->listBar.Files().size());
}

// What the canvas shows after a crop, its undo and its redo: the picture the document holds, not
// the one before drawn at the new canvas's place. The picture is a gradient (blue = x, green = y),
// so the colour at the canvas's middle tells which picture is drawn there.
TEST_F(SplitFrameTest, TheCanvasShowsACropItsUndoAndItsRedo)
{
    TempFolder temp;
    CMainFrameSplit* frame = OpenFrame(PutPicture(temp, L"gradient.png", 200, 160));
    ASSERT_NE(nullptr, frame);
    frame->splitBar.EnterCropMode();
    CSplitView& view = frame->view;
    // The picture's pixel and the screen's at the middle of the canvas.
    const auto middles = [&] {
        // The view's redraw tick takes a pending recompose first.
        PumpUntil([&] { return view.redrawPending == 0; });
        PumpPending();
        const CRect canvas = view.doc.canvasRect;
        const CPoint middle = canvas.CenterPoint();
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = ::GetDC(view.m_hWnd);
        const COLORREF shown = ::GetPixel(dc, middle.x, middle.y);
        ::ReleaseDC(view.m_hWnd, dc);
        const CZVImage& picture = view.doc.layers.GetLayer(0)->displayed;
        const long x = long((middle.x - canvas.left) / view.doc.zoom);
        const long y = long(picture.GetHeight()) - 1 - long((middle.y - canvas.top) / view.doc.zoom);
        const RGBQUAD held = picture.GetPixelColor(x, y);
        return std::make_pair(int(held.rgbBlue), int(GetBValue(shown)));
    };
    const auto [wholeHeld, wholeShown] = middles();
    EXPECT_NEAR(wholeHeld, wholeShown, 3) << "the opened picture";
    const CRect& canvas = view.doc.canvasRect;
    const float zoom = view.doc.zoom;
    view.cropTracker.m_rect.SetRect(canvas.left + LONG(20 * zoom), canvas.top + LONG(10 * zoom),
                                    canvas.left + LONG(120 * zoom), canvas.top + LONG(90 * zoom));
    frame->SetCropSize(100, 80);
    ASSERT_TRUE(view.ApplyCrop());
    PumpPending();
    ASSERT_EQ(100, view.doc.docWidth);
    const auto [cropHeld, cropShown] = middles();
    EXPECT_NEAR(cropHeld, cropShown, 3) << "the crop";
    EXPECT_GT(std::abs(cropHeld - wholeHeld), 20) << "the middles tell the pictures apart";
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
    PumpPending();
    ASSERT_EQ(200, view.doc.docWidth);
    const auto [undoneHeld, undoneShown] = middles();
    EXPECT_NEAR(undoneHeld, undoneShown, 3) << "the crop undone";
    frame->SendMessage(WM_COMMAND, ID_EDIT_REDO_STEP);
    PumpPending();
    ASSERT_EQ(100, view.doc.docWidth);
    const auto [redoneHeld, redoneShown] = middles();
    EXPECT_NEAR(redoneHeld, redoneShown, 3) << "the crop redone";
}

// Whether the splitter's tool bar shows Flip and Undo enabled, seen while a box is up.
std::vector<std::pair<bool, bool>> g_whileBox;

BOOL CALLBACK FindShownBox(HWND wnd, LPARAM found)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (::IsWindowVisible(wnd) && std::wstring(cls) == L"#32770") {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK RecordWhileBox(HWND, UINT, UINT_PTR, DWORD)
{
    CMainFrameSplit* frame = theApp.m_pSplitFrame;
    bool box = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindShownBox, reinterpret_cast<LPARAM>(&box));
    if (box && frame && frame->toolBar.m_hWnd) {
        const auto enabled = [&](UINT id) {
            const int index = frame->toolBar.CommandToIndex(id);
            return index >= 0 && !(frame->toolBar.GetButtonStyle(index) & TBBS_DISABLED);
        };
        g_whileBox.emplace_back(enabled(ID_IMAGE_FLIP_HORIZONTAL), enabled(ID_EDIT_UNDO_STEP));
    }
    // Then the box is answered, as the fixture's timer would.
    testsupport::AnswerBoxes(nullptr, 0, 0, 0);
}

// A picture file that does not read, cut short, empty or no picture at all, is told in one box
// that names it, whether the command line gave it to the splitter or the cropper or Open chose it;
// the frame stays, with no picture or with the one it showed. Of several such files every one is
// named at once, in the same one box, whichever of them is shown (the files stay listed, as every
// file chosen is). While the box is up the commands that need a picture are grey when none is
// shown.
TEST_F(SplitFrameTest, APictureThatDoesNotReadIsTold)
{
    TempFolder temp;
    const std::vector<BYTE> photo = testsupport::ReadBytes(SamplePicture());
    ASSERT_GT(photo.size(), 3000u);
    const std::wstring cut = temp.At(L"cut.jpg"), text = temp.At(L"text.jpg"), empty = temp.At(L"empty.jpg");
    const std::wstring named = temp.At(L"named.png"), good = PutPicture(temp, L"good.png", 150, 100);
    ASSERT_TRUE(TempFolder::Put(cut, std::string(photo.begin(), photo.begin() + 3000)));
    ASSERT_TRUE(TempFolder::Put(text, "not a picture"));
    ASSERT_TRUE(TempFolder::Put(empty, ""));
    ASSERT_TRUE(TempFolder::Put(named, "a text file named as a picture"));
    // One box, naming each of the files and no other.
    const auto toldAbout = [&](const std::vector<const wchar_t*>& names) {
        if (g_boxTexts.size() != 1 || g_boxTexts[0].find(TranslateString(L"Fail to load !")) == std::wstring::npos)
            return false;
        for (const wchar_t* name : {L"cut.jpg", L"text.jpg", L"empty.jpg", L"named.png", L"good.png"}) {
            const bool wanted = std::any_of(names.begin(), names.end(), [&](const wchar_t* n) { return wcscmp(n, name) == 0; });
            if ((g_boxTexts[0].find(name) != std::wstring::npos) != wanted)
                return false;
        }
        return true;
    };
    const auto boxText = [] { return g_boxTexts.empty() ? std::string("no box") : std::string(g_boxTexts[0].begin(), g_boxTexts[0].end()); };
    const struct {
        bool crop;
        std::vector<const wchar_t*> given;
        std::vector<const wchar_t*> told;
        long shownWidth;   // 0: no picture
    } cases[] = {
        {false, {L"cut.jpg"}, {L"cut.jpg"}, 0},
        {true, {L"cut.jpg"}, {L"cut.jpg"}, 0},
        {false, {L"text.jpg"}, {L"text.jpg"}, 0},
        {true, {L"text.jpg"}, {L"text.jpg"}, 0},
        {false, {L"cut.jpg", L"empty.jpg", L"named.png"}, {L"cut.jpg", L"empty.jpg", L"named.png"}, 0},
        {true, {L"good.png", L"cut.jpg", L"empty.jpg", L"named.png"}, {L"cut.jpg", L"empty.jpg", L"named.png"}, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.crop ? "crop " : "split ") << c.given.size() << " files, the first "
                                        << std::string(c.given[0], c.given[0] + wcslen(c.given[0])));
        g_boxTexts.clear();
        g_answers = {IDOK};
        g_whileBox.clear();
        ::KillTimer(nullptr, m_timer);
        const UINT_PTR recorder = ::SetTimer(nullptr, 0, 20, RecordWhileBox);
        for (const wchar_t* name : c.given)
            theApp.m_cmdInfo.m_fileList.AddTail(temp.At(name).c_str());
        if (c.crop)
            theApp.ShowCropFrame();
        else
            theApp.ShowSplitFrame();
        PumpPending();
        ::KillTimer(nullptr, recorder);
        m_timer = ::SetTimer(nullptr, 0, 50, AnswerBoxes);
        CMainFrameSplit* frame = theApp.m_pSplitFrame;
        ASSERT_NE(nullptr, frame);
        EXPECT_FALSE(g_whileBox.empty()) << "the box was seen";
        for (const auto& [flip, undo] : g_whileBox) {
            EXPECT_EQ(c.shownWidth > 0, flip) << "Flip while the box is up";
            EXPECT_FALSE(undo) << "Undo enabled while the box is up";
        }
        EXPECT_TRUE(toldAbout(c.told)) << boxText();
        EXPECT_TRUE(frame->IsWindowVisible());
        EXPECT_EQ(c.given.size(), frame->listBar.Files().size()) << "every file given is listed";
        if (c.shownWidth)
            EXPECT_EQ(c.shownWidth, frame->view.doc.docWidth);
        else
            EXPECT_EQ(nullptr, frame->view.doc.GetBackgroundImage());
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pSplitFrame = nullptr;
        PumpPending();
        DrainQuit();
    }

    // Open: the file shown (the last chosen) kept when it does not read; every chosen one that
    // does not read named in one box, whether the last one reads or not.
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    const struct {
        std::vector<std::wstring> chosen;
        std::vector<const wchar_t*> told;
        long shownWidth;
    } opens[] = {
        {{cut}, {L"cut.jpg"}, 640},
        {{cut, empty, named}, {L"cut.jpg", L"empty.jpg", L"named.png"}, 640},
        {{text, empty, good}, {L"text.jpg", L"empty.jpg"}, 150},
    };
    for (const auto& open : opens) {
        SCOPED_TRACE(testing::Message() << open.chosen.size() << " files opened");
        frame->choosePictures = [&](std::vector<std::wstring>& paths) {
            paths = open.chosen;
            return true;
        };
        const size_t listed = frame->listBar.Files().size();
        g_boxTexts.clear();
        g_answers = {IDOK};
        frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
        EXPECT_TRUE(toldAbout(open.told)) << boxText();
        EXPECT_EQ(listed + open.chosen.size(), frame->listBar.Files().size());
        EXPECT_EQ(open.shownWidth, frame->view.doc.docWidth);
    }
    EXPECT_EQ(good, std::wstring(frame->view.picturePath.GetString()));
}

// The rows of the file list that show highlighted.
std::vector<int> HighlightedRows(const CListCtrl& list)
{
    std::vector<int> rows;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

// A file added with the file list's Add to an empty splitter is shown as Open shows the file it
// lists: on screen with its row highlighted and Export live, with no click on its row. Beside a
// picture already shown it is listed and that picture stays. One that does not read is named at
// once.
TEST_F(SplitFrameTest, AFileAddedToTheListIsShownAsOpenShowsIt)
{
    TempFolder temp;
    const std::wstring a = PutPicture(temp, L"a.png", 120, 90), b = PutPicture(temp, L"b.png", 200, 100);
    const std::wstring bad = temp.At(L"bad.png");
    ASSERT_TRUE(TempFolder::Put(bad, "not a picture"));
    CMainFrameSplit* frame = OpenFrame(L"");
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(Update(*frame, ID_SPLIT_EXPORT).enabled) << "nothing to export yet";
    const struct {
        std::wstring added;
        long width;        // of the picture shown afterwards
        int highlighted;   // its row
        bool told;
    } adds[] = {{a, 120, 0, false}, {b, 120, 0, false}, {bad, 120, 0, true}};
    for (const auto& add : adds) {
        SCOPED_TRACE(std::string(add.added.begin(), add.added.end()));
        g_boxTexts.clear();
        g_answers = {IDOK};
        {
            testsupport::FileDialogAnswers answers({add.added});
            frame->listBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SPLIT_LIST_ADD, BN_CLICKED), 0);
            ASSERT_EQ(1u, answers.Captions().size());
            EXPECT_EQ(std::wstring(TranslateString(L"Add Picture")), answers.Captions()[0]);
        }
        PumpPending();
        EXPECT_EQ(add.added, frame->listBar.Files().back()) << "listed";
        EXPECT_EQ(add.width, frame->view.doc.docWidth) << "shown";
        EXPECT_EQ(std::vector<int>{add.highlighted}, HighlightedRows(frame->listBar.m_wndList));
        EXPECT_TRUE(Update(*frame, ID_SPLIT_EXPORT).enabled) << "Export is live";
        ASSERT_EQ(add.told ? 1u : 0u, g_boxTexts.size());
        if (add.told) {
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(L"bad.png"));
        }
    }
}

// Started with several pictures, the splitter and the cropper list every one, in the order given,
// and show the first, its row highlighted.
TEST_F(SplitFrameTest, EveryPictureOfTheCommandLineIsListedAndTheFirstShown)
{
    TempFolder temp;
    const std::vector<std::wstring> given = {PutPicture(temp, L"a.png", 120, 90), PutPicture(temp, L"b.png", 200, 100),
                                             PutPicture(temp, L"c.png", 160, 120)};
    for (const bool crop : {false, true}) {
        SCOPED_TRACE(crop ? "crop" : "split");
        for (const std::wstring& path : given)
            theApp.m_cmdInfo.m_fileList.AddTail(path.c_str());
        if (crop)
            theApp.ShowCropFrame();
        else
            theApp.ShowSplitFrame();
        PumpPending();
        CMainFrameSplit* frame = theApp.m_pSplitFrame;
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(kCommandLineToSplit, frame->openerCode);
        EXPECT_EQ(given, frame->listBar.Files());
        EXPECT_EQ(given.front(), std::wstring(frame->view.picturePath.GetString()));
        EXPECT_EQ(120, frame->view.doc.docWidth);
        EXPECT_EQ(std::vector<int>{0}, HighlightedRows(frame->listBar.m_wndList));
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pSplitFrame = nullptr;
        PumpPending();
        DrainQuit();
    }
}

// A click of the mouse on the row of the file list, as the user makes it.
void ClickRow(CListCtrl& list, int row)
{
    CRect place;
    ASSERT_TRUE(list.GetItemRect(row, &place, LVIR_BOUNDS));
    const LPARAM at = MAKELPARAM(place.left + 40, place.CenterPoint().y);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.SendMessage(WM_LBUTTONUP, 0, at);
    PumpPending();
}

// The highlighted row of the file list is the picture on screen after every way a picture
// comes or is kept off: a row clicked whose picture comes, one the user keeps off with Cancel
// to the question, one whose file does not read, another row of the same file, Enter, a delete
// of rows above it, Open (whose file may not read) and the export of a picture not listed.
TEST_F(SplitFrameTest, TheHighlightedRowIsThePictureOnScreen)
{
    TempFolder temp;
    const std::wstring a = PutPicture(temp, L"a.png", 120, 90), b = PutPicture(temp, L"b.png", 200, 100);
    const std::wstring bad = temp.At(L"bad.jpg");
    ASSERT_TRUE(TempFolder::Put(bad, "not a picture"));
    CMainFrameSplit* frame = OpenFrame(a);
    ASSERT_NE(nullptr, frame);
    CListCtrl& list = frame->listBar.m_wndList;
    // The picture opened is not listed: nothing is highlighted, until the export lists it.
    EXPECT_TRUE(HighlightedRows(list).empty());
    ExportInto(*frame, temp.At(L"pieces"));
    ASSERT_TRUE(frame->SavePieces());
    EXPECT_EQ(std::vector<int>{0}, HighlightedRows(list));
    for (const std::wstring& path : {b, bad, a})
        frame->listBar.AddFile(path.c_str());
    EXPECT_EQ(std::vector<int>{0}, HighlightedRows(list));

    enum class Change { None, Flip };
    const struct {
        const char* what;
        Change change;
        int row;                     // clicked
        std::vector<int> answers;    // to the boxes that come, in order
        size_t boxes;
        long width;                  // of the picture on screen afterwards
        int highlighted;             // the row of the picture on screen
    } clicks[] = {
        {"b", Change::None, 1, {}, 0, 200, 1},
        {"a changed away from, Cancel", Change::Flip, 0, {IDCANCEL}, 1, 200, 1},
        {"a file that does not read", Change::None, 2, {IDOK}, 1, 200, 1},
        {"changed, No, a file that does not read", Change::Flip, 2, {IDNO, IDOK}, 2, 200, 1},
        {"a's second row", Change::None, 3, {}, 0, 120, 3},
        {"changed, No, b", Change::Flip, 1, {IDNO}, 1, 200, 1},
        {"a's first row", Change::None, 0, {}, 0, 120, 0},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        frame->view.modified = 0;
        frame->view.doc.history.MarkSaved();
        if (c.change == Change::Flip)
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        g_boxTexts.clear();
        g_answers.assign(c.answers.begin(), c.answers.end());
        ClickRow(list, c.row);
        EXPECT_EQ(c.boxes, g_boxTexts.size());
        if (c.row == 2 && !g_boxTexts.empty()) {
            EXPECT_NE(std::wstring::npos, g_boxTexts.back().find(TranslateString(L"Fail to load !")));
        }
        EXPECT_EQ(c.width, frame->view.doc.docWidth);
        EXPECT_EQ(std::vector<int>{c.highlighted}, HighlightedRows(list));
    }
    frame->view.modified = 0;
    frame->view.doc.history.MarkSaved();

    // Enter on a row: as a click.
    list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    NMLVKEYDOWN enter = {};
    enter.hdr.hwndFrom = list.m_hWnd;
    enter.hdr.idFrom = IDC_SPLIT_LIST;
    enter.hdr.code = LVN_KEYDOWN;
    enter.wVKey = VK_RETURN;
    frame->listBar.SendMessage(WM_NOTIFY, IDC_SPLIT_LIST, reinterpret_cast<LPARAM>(&enter));
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(std::vector<int>{1}, HighlightedRows(list));
    // The arrow keys: the row they reach is shown, as a click shows it (the highlight moved
    // alone, and Delete took a row whose picture was not on screen).
    const struct {
        UINT key;
        long width;
        int highlighted;
    } arrows[] = {{VK_UP, 120, 0}, {VK_DOWN, 200, 1}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.key);
        list.SendMessage(WM_KEYDOWN, arrow.key, 0);
        list.SendMessage(WM_KEYUP, arrow.key, 0);
        EXPECT_TRUE(PumpUntil([&] { return frame->view.doc.docWidth == arrow.width; })) << frame->view.doc.docWidth;
        EXPECT_EQ(std::vector<int>{arrow.highlighted}, HighlightedRows(list));
    }
    // A row's first column typed: the list moves the highlight to that row (a's second), and the
    // row is shown.
    list.SetFocus();
    const CString typedName = list.GetItemText(3, 0);
    ASSERT_FALSE(typedName.IsEmpty());
    const wchar_t typedKey = typedName[0];
    list.SendMessage(WM_KEYDOWN, WPARAM(typedKey), 1);
    list.SendMessage(WM_CHAR, WPARAM(typedKey), 1);
    list.SendMessage(WM_KEYUP, WPARAM(typedKey), 0xC0000001);
    EXPECT_TRUE(PumpUntil([&] { return frame->view.doc.docWidth == 120; })) << "the row typed is shown";
    {
        const std::vector<int> typed = HighlightedRows(list);
        ASSERT_EQ(1u, typed.size());
        EXPECT_EQ(a, frame->listBar.Files()[size_t(typed[0])]) << "the highlight on a row of a";
    }
    ClickRow(list, 1);
    EXPECT_EQ(200, frame->view.doc.docWidth);

    // Rows above it deleted: the highlight stays with b's row where it now stands.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    frame->listBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SPLIT_LIST_DELETE, BN_CLICKED), 0);
    ASSERT_EQ((std::vector<std::wstring>{b, bad, a}), frame->listBar.Files());
    EXPECT_EQ(std::vector<int>{0}, HighlightedRows(list));
    // Its own row deleted: nothing listed is on screen.
    frame->listBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SPLIT_LIST_DELETE, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::wstring>{bad, a}), frame->listBar.Files());
    EXPECT_TRUE(HighlightedRows(list).empty());
    ClickRow(list, 1);
    EXPECT_EQ(std::vector<int>{1}, HighlightedRows(list));

    // Open: its file listed and highlighted once on screen; one that does not read is listed,
    // the highlight staying on the picture shown.
    std::wstring chosen = bad;
    frame->choosePictures = [&](std::vector<std::wstring>& paths) {
        paths = {chosen};
        return true;
    };
    g_boxTexts.clear();
    g_answers = {IDOK};
    frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
    EXPECT_EQ(size_t(1), g_boxTexts.size());
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_EQ(120, frame->view.doc.docWidth);
    EXPECT_EQ(std::vector<int>{1}, HighlightedRows(list));
    chosen = b;
    frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(std::vector<int>{3}, HighlightedRows(list));
}

// Colours alike pixel for pixel.
bool SamePixels(CZVImage& a, CZVImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (long y = 0; y < static_cast<long>(a.GetHeight()); ++y)
        for (long x = 0; x < static_cast<long>(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y), q = b.GetPixelColor(x, y);
            if (p.rgbRed != q.rgbRed || p.rgbGreen != q.rgbGreen || p.rgbBlue != q.rgbBlue)
                return false;
        }
    return true;
}

// The command line's picture is read alone and shown at once; its original and undo starting
// point are made meanwhile. An edit before they are in place and one after both undo to the
// opened picture, pixel for pixel, whether a command or a key on the picture made it.
TEST_F(SplitFrameTest, APictureShownBeforeItsUndoStartUndoesToItself)
{
    TempFolder temp;
    const std::wstring path = PutPicture(temp, L"opened.png", 300, 200);
    CZVImage opened;
    ASSERT_TRUE(opened.LoadFile(path.c_str()));
    CMainFrameSplit* frame = OpenFrame(L"");
    ASSERT_NE(nullptr, frame);
    frame->splitBar.EnterCropMode();
    CLayerDocument& doc = frame->view.doc;
    enum class Edit { FlipCommand, CropKey };
    const struct {
        Edit edit;
        bool afterTheStore;
    } cases[] = {{Edit::FlipCommand, false}, {Edit::FlipCommand, true}, {Edit::CropKey, false}, {Edit::CropKey, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.edit == Edit::FlipCommand ? "flip" : "crop") << ", edited "
                                        << (c.afterTheStore ? "after" : "before") << " the store");
        CPictureReadAhead ahead({path}, true, 1, 1, true);
        std::unique_ptr<ReadPicture> read = ahead.Take();
        ASSERT_TRUE(read && read->startLater);
        ASSERT_TRUE(frame->OpenReadPicture(path.c_str(), std::move(read)));
        // Nothing pumped yet: the worker's word is still queued.
        EXPECT_TRUE(doc.UndoStartPending());
        EXPECT_EQ(0, doc.history.GetCount());
        if (c.afterTheStore) {
            ASSERT_TRUE(PumpUntil([&] { return !doc.UndoStartPending(); }));
            EXPECT_EQ(1, doc.history.GetCount());
        }
        if (c.edit == Edit::FlipCommand) {
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        } else {
            const CRect& canvas = doc.canvasRect;
            frame->view.cropTracker.m_rect.SetRect(canvas.left + 10, canvas.top + 10, canvas.left + 110, canvas.top + 90);
            frame->SetCropSize(100, 80);
            MSG key = {frame->view.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
            EXPECT_TRUE(frame->view.PreTranslateMessage(&key));
        }
        EXPECT_FALSE(doc.UndoStartPending());
        ASSERT_NE(nullptr, doc.layers.GetLayer(0));
        EXPECT_FALSE(SamePixels(opened, doc.layers.GetLayer(0)->displayed));
        frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
        CLayerInfo* layer = doc.layers.GetLayer(0);
        ASSERT_NE(nullptr, layer);
        EXPECT_TRUE(SamePixels(opened, layer->displayed));
        EXPECT_TRUE(SamePixels(opened, layer->source));
        EXPECT_EQ(300, frame->splitBar.m_pictureWidth);
    }
}

// Every other way to the picture or its history right after an open, while the worker still
// makes the undo starting point from the shown picture: a drop, a picture handed over, another
// open, Undo and Redo, and the window going. Each leaves a document whose first step is its own
// picture; the window goes without pulling the picture from under the worker.
TEST_F(SplitFrameTest, EveryRouteRightAfterAnOpenFindsTheUndoStartSettled)
{
    TempFolder temp;
    // Large enough that the worker is still at it when the route comes.
    const std::wstring path = PutPicture(temp, L"opened.png", 2400, 1800);
    const std::wstring other = PutPicture(temp, L"other.png", 200, 100);
    CZVImage handed;
    ASSERT_TRUE(handed.LoadFile(other.c_str()));
    const struct {
        const char* name;
        std::function<void(CMainFrameSplit&)> go;
        int width;   // the picture after the route; 0: the frame is gone
        bool namesFile = false;   // the splitter names the file the route brought (export, Reset)
    } routes[] = {
        {"drop", [&](CMainFrameSplit& f) {
             KQPathSet set;
             set.Insert(ALT::TString<wchar_t, 0, 8>(other.c_str()));
             f.view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(dragdrop::MakeDropFilesBlock(set)));
         }, 200, true},
        {"hand-over", [&](CMainFrameSplit& f) { f.TakeHandedOver(&handed); }, 200},
        {"open", [&](CMainFrameSplit& f) { f.OpenReadPicture(other.c_str(), nullptr); }, 200, true},
        {"undo", [](CMainFrameSplit& f) { f.SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP); }, 2400},
        {"redo", [](CMainFrameSplit& f) { f.SendMessage(WM_COMMAND, ID_EDIT_REDO_STEP); }, 2400},
        // As a close that asks nothing ends, or the program's end: the window goes at once.
        {"the window going", [](CMainFrameSplit& f) { f.DestroyWindow(); }, 0},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        CMainFrameSplit* frame = OpenFrame(L"");
        ASSERT_NE(nullptr, frame);
        CPictureReadAhead ahead({path}, true, 1, 1, true);
        std::unique_ptr<ReadPicture> read = ahead.Take();
        ASSERT_TRUE(read && read->startLater);
        ASSERT_TRUE(frame->OpenReadPicture(path.c_str(), std::move(read)));
        CLayerDocument& doc = frame->view.doc;
        ASSERT_TRUE(doc.UndoStartPending());
        doc.BeginUndoStart();
        route.go(*frame);
        if (!route.width) {
            theApp.m_pSplitFrame = nullptr;
            PumpPending();
            continue;
        }
        ASSERT_NE(nullptr, doc.layers.GetLayer(0));
        EXPECT_EQ(route.width, int(doc.layers.GetLayer(0)->displayed.GetWidth()));
        if (route.namesFile) {
            EXPECT_EQ(other, std::wstring(frame->view.pictureOrigin.GetString())) << "the splitter names the file before";
            EXPECT_EQ(route.width, frame->splitBar.m_pictureWidth) << "the bar gives the size of the picture before";
        }
        // The picture's own first step, whether the route settled the start or replaced it.
        doc.SettleUndoStart();
        ASSERT_GE(doc.history.GetCount(), 1);
        EXPECT_EQ(route.width, doc.history.RecordAt(0).GetLayerFields()->width);
        frame->DestroyWindow();
        theApp.m_pSplitFrame = nullptr;
        PumpPending();
    }
}

TEST_F(SplitFrameTest, ExportDialogTypesQualityStepsAndFolder)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CDlgSplitExport dialog(frame);
    dialog.m_sourcePath = L"C:\\pictures\\trip\\lake.jpg";
    ASSERT_TRUE(dialog.Create(IDD_SPLIT_EXPORT, frame));
    EXPECT_EQ(L"C:\\pictures\\trip", dialog.m_folder);
    EXPECT_EQ(L"C:\\pictures\\trip", TextOf(dialog.m_folderEdit));
    EXPECT_EQ(std::wstring(TranslateString(L"Export")), TextOf(dialog));
    EXPECT_EQ(BST_CHECKED, dialog.IsDlgButtonChecked(IDC_EXPORT_OPEN_FOLDER));
    ASSERT_EQ(6, dialog.m_typeCombo.GetCount());
    EXPECT_EQ(0, dialog.m_typeCombo.GetCurSel());
    CString item;
    dialog.m_typeCombo.GetLBText(0, item);
    EXPECT_EQ(std::wstring(TranslateString(L"Qriginal Format")), std::wstring(item));
    // In English the item reads as a word.
    ASSERT_TRUE(LoadLanguageFile((std::wstring(CZVUILibApp::GetLanguageFolder().GetString()) + L"English.txt").c_str()));
    EXPECT_EQ(std::wstring(L"Original Format"), std::wstring(TranslateString(L"Qriginal Format")));
    LoadCurrentLanguage();
    const struct {
        int item;
        int code;
        bool quality;
    } types[] = {{0, 0, false}, {1, CXIMAGE_FORMAT_JPG, true}, {2, CXIMAGE_FORMAT_PNG, false},
                 {3, CXIMAGE_FORMAT_WEBP, true}, {4, CXIMAGE_FORMAT_BMP, false}, {5, CXIMAGE_FORMAT_GIF, false}};
    EXPECT_FALSE(dialog.m_qualitySlider.IsWindowEnabled());
    for (const auto& t : types) {
        dialog.m_typeCombo.SetCurSel(t.item);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXPORT_TYPE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(dialog.m_typeCombo.m_hWnd));
        EXPECT_EQ(t.code, dialog.m_typeCode) << t.item;
        for (int id : {IDC_EXPORT_QUALITY_SLIDER, IDC_EXPORT_QUALITY_EDIT, IDC_EXPORT_QUALITY_LABEL, IDC_EXPORT_QUALITY_VALUE})
            EXPECT_EQ(t.quality, dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE) << t.item << " " << id;
    }
    const int qualities[] = {0, 40, 50, 60, 70, 80, 90, 100};
    for (int step = 0; step < 8; ++step) {
        dialog.m_qualitySlider.SetPos(step);
        dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, step), reinterpret_cast<LPARAM>(dialog.m_qualitySlider.m_hWnd));
        EXPECT_EQ(qualities[step], dialog.m_quality) << step;
        CString shown;
        dialog.GetDlgItemText(IDC_EXPORT_QUALITY_VALUE, shown);
        EXPECT_EQ(step == 0 ? std::wstring(TranslateString(L"Automatic")) : std::to_wstring(qualities[step]), std::wstring(shown));
    }
    // A typed quality is held to 0 to 100; a typed folder is taken.
    dialog.SetDlgItemText(IDC_EXPORT_QUALITY_EDIT, L"250");
    EXPECT_EQ(100, dialog.m_quality);
    dialog.m_folderEdit.SetWindowText(L"D:\\out");
    EXPECT_EQ(L"D:\\out", dialog.Options().folder);
    EXPECT_EQ(100, dialog.Options().quality);
    dialog.DestroyWindow();

    // Without a source path the folder is the user data folder.
    CDlgSplitExport pathless(frame);
    ASSERT_TRUE(pathless.Create(IDD_SPLIT_EXPORT, frame));
    pathless.ShowWindow(SW_SHOW);
    ::SetPropW(pathless.m_hWnd, L"answered", reinterpret_cast<HANDLE>(1));   // not a box to answer
    EXPECT_EQ(DefaultExportFolder(L""), pathless.m_folder);
    EXPECT_FALSE(pathless.m_folder.empty());
    // A relative folder is refused and the dialog stays; a missing one is made.
    TempFolder temp;
    pathless.m_folderEdit.SetWindowText(L"relative\\folder");
    g_answers = {IDOK};
    pathless.SendMessage(WM_COMMAND, IDOK);
    PumpPending();
    EXPECT_TRUE(pathless.IsWindowVisible());
    int told = 0;
    for (const std::wstring& text : g_boxTexts)
        told += text.find(TranslateString(L"Please choose a full folder path, such as D:\\Pictures.")) != std::wstring::npos;
    EXPECT_EQ(1, told);
    // A name Windows forbids is refused, named, and nothing is made.
    const std::wstring forbidden = temp.At(L"photos\\a:b");
    pathless.m_folderEdit.SetWindowText(forbidden.c_str());
    g_boxTexts.clear();
    g_answers = {IDOK};
    pathless.SendMessage(WM_COMMAND, IDOK);
    PumpPending();
    EXPECT_TRUE(pathless.IsWindowVisible());
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(forbidden));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(temp.At(L"photos").c_str()));
    // Ctrl+A in the folder box selects its whole text.
    pathless.m_folderEdit.SetSel(2, 2);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    MSG key = {pathless.m_folderEdit.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_TRUE(static_cast<CWnd&>(pathless).PreTranslateMessage(&key));
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    int from = -1, to = -1;
    pathless.m_folderEdit.GetSel(from, to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(int(forbidden.size()), to);

    const std::wstring made = temp.At(L"new\\deeper");
    pathless.m_folderEdit.SetWindowText(made.c_str());
    pathless.SendMessage(WM_COMMAND, IDOK);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(made.c_str()));
    pathless.DestroyWindow();
}

TEST_F(SplitFrameTest, ExportWritesThePiecesAndCancelWritesNothing)
{
    TempFolder temp;
    const std::wstring source = PutPicture(temp, L"lake.png", 639, 426);
    CMainFrameSplit* frame = OpenFrame(source);
    ASSERT_NE(nullptr, frame);
    const std::wstring out = temp.At(L"out");
    ASSERT_TRUE(::CreateDirectoryW(out.c_str(), nullptr));

    ExportInto(*frame, out, CXIMAGE_FORMAT_PNG, IDCANCEL);
    EXPECT_FALSE(frame->SavePieces());
    EXPECT_TRUE(FilesIn(out).empty());
    EXPECT_EQ(0, frame->exported);

    // In Crop, with a rectangle drawn, the export cancelled leaves the picture as it was: not
    // cropped, nothing to undo, nothing to ask about at closing.
    frame->splitBar.EnterCropMode();
    {
        const CRect& canvas = frame->view.doc.canvasRect;
        frame->view.cropTracker.m_rect.SetRect(canvas.left + 5, canvas.top + 5, canvas.left + 105, canvas.top + 85);
        frame->SetCropSize(100, 80);
        ASSERT_TRUE(frame->view.HasCropRect());
        frame->view.modified = 0;
        frame->SendMessage(WM_COMMAND, ID_SPLIT_EXPORT);
        EXPECT_EQ(639, frame->view.doc.docWidth) << "not cropped";
        EXPECT_FALSE(frame->view.IsModified());
        EXPECT_FALSE(Update(*frame, ID_EDIT_UNDO_STEP).enabled);
        EXPECT_TRUE(FilesIn(out).empty());
    }
    frame->splitBar.EnterSplitMode();

    ExportInto(*frame, out);
    EXPECT_TRUE(frame->SavePieces());
    EXPECT_EQ(1, frame->exported);
    const std::wstring pieces = out + L"\\lake_3\u00D73";
    EXPECT_EQ(9u, FilesIn(pieces).size());
    ASSERT_EQ(9u, frame->writtenFiles.size());
    CZVImage last;
    ASSERT_TRUE(last.LoadFile((pieces + L"\\lake_3_3.png").c_str()));
    EXPECT_EQ(213u, last.GetWidth());
    EXPECT_EQ(142u, last.GetHeight());
    // The list got the shown picture as its first row.
    ASSERT_EQ(1u, frame->listBar.Files().size());
    EXPECT_EQ(source, frame->listBar.Files()[0]);
    EXPECT_FALSE(frame->exporting);
    EXPECT_FALSE(frame->statusBar.FindElement(ID_SPLIT_EXPORT_CANCEL)->IsVisible());

    // A crop exported with the dialog's defaults (the photo's folder, its own format): the
    // question in the way of the photo, answered as it opens, keeps the photo.
    const std::string photo = TempFolder::Get(source);
    frame->splitBar.EnterCropMode();
    PumpPending();
    ExportInto(*frame, temp.At(L""), 0);
    g_boxTexts.clear();
    g_answers = {IDOK};
    EXPECT_TRUE(frame->SavePieces());
    ASSERT_EQ(1u, g_boxTexts.size());
    EXPECT_NE(std::wstring::npos,
              g_boxTexts[0].find(TranslateString(L"Save file to disk under new name. Original file remains unchanged.")));
    EXPECT_EQ(photo, TempFolder::Get(source));
    ASSERT_EQ(1u, frame->writtenFiles.size());
    const std::wstring crop = frame->writtenFiles[0];
    EXPECT_EQ(temp.At(L"lake_"), crop.substr(0, temp.At(L"lake_").size()));
    EXPECT_EQ(L".png", crop.substr(crop.size() - 4));
    // One file is said in the singular, and the info pane holds the export's longest words whole.
    CBCGPBaseRibbonElement* info = frame->statusBar.FindElement(ID_STATUS_INFO);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(std::wstring(TranslateString(L"1 file was written.")), std::wstring(info->GetText()));
    {
        CClientDC dc(&frame->statusBar);
        CFont* old = dc.SelectObject(&globalData.fontRegular);
        CString longest;
        longest.Format(TranslateString(L"Export cancelled: %d files were written."), 144);
        EXPECT_GE(info->GetRect().Width(), dc.GetTextExtent(longest).cx);
        dc.SelectObject(old);
    }

    // Columns typed and Export pressed before they settled: the pieces are of the typed grid.
    frame->splitBar.EnterSplitMode();
    frame->splitBar.QuickGrid(3);
    CWnd* columns = frame->splitBar.GetDlgItem(IDC_SPLIT_COLUMNS);
    columns->SendMessage(EM_SETSEL, 0, -1);
    columns->SendMessage(WM_CHAR, L'2', 0);
    const std::wstring typed = temp.At(L"typed");
    ASSERT_TRUE(::CreateDirectoryW(typed.c_str(), nullptr));
    ExportInto(*frame, typed);
    frame->SendMessage(WM_COMMAND, ID_SPLIT_EXPORT);
    EXPECT_EQ(6u, FilesIn(typed + L"\\lake_3\u00D72").size());
}

// The view's path names the picture on screen: a file opened, a listed file shown, none for a
// picture handed in; "Reset image" reopens it and is off without one.
TEST_F(SplitFrameTest, PathFollowsThePictureOnScreenAndResetReopensIt)
{
    TempFolder temp;
    const std::wstring a = PutPicture(temp, L"a.png", 120, 90), b = PutPicture(temp, L"b.png", 200, 100);
    CMainFrameSplit* frame = OpenFrame(a);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(a, std::wstring(frame->view.picturePath.GetString()));
    const SplitRowKey rowA = frame->listBar.AddFile(a.c_str());
    const SplitRowKey rowB = frame->listBar.AddFile(b.c_str());
    frame->ShowListedPicture(rowB);
    EXPECT_EQ(b, std::wstring(frame->view.picturePath.GetString()));
    EXPECT_EQ(200, frame->splitBar.m_pictureWidth);

    // b handed back changed from another mode (Crop, Editor, a flip, close): the picture keeps
    // b as its origin. The export with the dialog's defaults writes into b's folder under b's
    // names and type, cut from the picture as shown; a's pieces once, from its file.
    CZVImage changed;
    changed.Create(160, 80, 24);
    frame->TakeHandedBack(changed);
    EXPECT_TRUE(frame->view.picturePath.IsEmpty()) << "the screen is no longer the file";
    EXPECT_EQ((std::vector<std::wstring>{a, b}), frame->listBar.Files());
    std::wstring asked;
    frame->openFolder = [](const std::wstring&) {};
    frame->runExportDialog = [&](CDlgSplitExport& dialog) {
        asked = dialog.m_sourcePath;
        dialog.m_openFolder = FALSE;
        return INT_PTR(IDOK);
    };
    ASSERT_TRUE(frame->SavePieces());
    EXPECT_EQ(b, asked);
    const int rows = frame->splitBar.m_rows, columns = frame->splitBar.m_columns;
    const std::wstring grid = GridSuffix(*frame);
    ASSERT_EQ(size_t(rows * columns), frame->writtenFiles.size());
    EXPECT_EQ(temp.At(L"b") + grid + L"\\b_1_1.png", frame->writtenFiles.front());
    CZVImage piece;
    ASSERT_TRUE(piece.LoadFile(frame->writtenFiles.front().c_str()));
    EXPECT_EQ(DWORD(160 / columns), piece.GetWidth()) << "cut from the picture as shown";
    EXPECT_EQ(DWORD(80 / rows), piece.GetHeight());
    // One folder of pieces for each listed file, none for the folder-less "Untitled".
    std::string folders;
    WIN32_FIND_DATAW found;
    const HANDLE each = ::FindFirstFileW(temp.At(L"*_*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, each);
    do
        folders += char(found.cFileName[0]);
    while (::FindNextFileW(each, &found));
    ::FindClose(each);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ("ab", folders);
    frame->listBar.m_wndList.SetItemText(1, 1, b.c_str());
    frame->ShowListedPicture(rowB);
    EXPECT_EQ(200, frame->splitBar.m_pictureWidth);

    // A crop, then "Reset image" with Yes: the listed file as it is on disk.
    frame->splitBar.EnterCropMode();
    const CRect& canvas = frame->view.doc.canvasRect;
    frame->view.cropTracker.m_rect.SetRect(canvas.left + 5, canvas.top + 5, canvas.left + 55, canvas.top + 45);
    frame->SetCropSize(50, 40);
    ASSERT_TRUE(frame->view.ApplyCrop());
    EXPECT_EQ(50, frame->view.doc.docWidth);
    CWnd* reset = frame->splitBar.GetDlgItem(IDC_SPLIT_RESET);
    EXPECT_TRUE(reset->IsWindowEnabled());
    g_answers = {IDYES};
    frame->splitBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPLIT_RESET, BN_CLICKED), reinterpret_cast<LPARAM>(reset->m_hWnd));
    PumpUntil([&] { return frame->view.doc.docWidth == 200; });
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(b, std::wstring(frame->view.picturePath.GetString()));

    // Back from a round trip in Crop: the splitter stays in Crop, and Reset reopens the file.
    ASSERT_FALSE(frame->view.IsSplitMode());
    {
        CZVImage flipped;
        flipped.Create(200, 100, 24);
        frame->TakeHandedBack(flipped);
    }
    EXPECT_FALSE(frame->view.IsSplitMode()) << "still cropping";
    EXPECT_TRUE(reset->IsWindowEnabled());
    g_answers = {IDYES};
    frame->splitBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPLIT_RESET, BN_CLICKED), reinterpret_cast<LPARAM>(reset->m_hWnd));
    PumpUntil([&] { return b == std::wstring(frame->view.picturePath.GetString()); });
    EXPECT_EQ(b, std::wstring(frame->view.picturePath.GetString()));
    EXPECT_EQ(0, frame->view.IsModified() ? 1 : 0);

    // A row clicked, Open, files dropped on the picture, or a picture handed over from the
    // editor, while the picture on screen is changed asks first, once, as the editor does: Cancel
    // keeps the picture (and Open or a drop lists nothing), No shows the other, Yes exports what
    // the user sees first, a drawn crop applied; an unchanged picture is replaced at once.
    enum class Change { RoundTrip, Flip, FlipAndCrop, None };
    enum class Route { Row, Open, Drop, HandOver };
    const struct {
        const char* what;
        Change change;
        Route route;
        int answer;   // 0: no question
        long width;   // the picture shown after the click
    } clicks[] = {
        {"a round trip, Cancel", Change::RoundTrip, Route::Row, IDCANCEL, 160},
        {"a round trip, No", Change::RoundTrip, Route::Row, IDNO, 120},
        {"a flip, Cancel", Change::Flip, Route::Row, IDCANCEL, 200},
        {"a flip and a drawn crop, Yes", Change::FlipAndCrop, Route::Row, IDYES, 120},
        {"unchanged", Change::None, Route::Row, 0, 120},
        {"a flip, Open, Cancel", Change::Flip, Route::Open, IDCANCEL, 200},
        {"a round trip, Open, No", Change::RoundTrip, Route::Open, IDNO, 120},
        {"a flip and a drawn crop, Open, Yes", Change::FlipAndCrop, Route::Open, IDYES, 120},
        {"unchanged, Open", Change::None, Route::Open, 0, 120},
        {"a flip, two files dropped, Cancel", Change::Flip, Route::Drop, IDCANCEL, 200},
        {"a flip, two files dropped, No", Change::Flip, Route::Drop, IDNO, 200},
        {"a flip, handed over, Cancel", Change::Flip, Route::HandOver, IDCANCEL, 200},
        {"a flip and a drawn crop, handed over, Yes", Change::FlipAndCrop, Route::HandOver, IDYES, 120},
    };
    CZVImage handedIn;
    handedIn.Create(120, 80, 24);
    frame->choosePictures = [&](std::vector<std::wstring>& paths) {
        paths = {a};
        return true;
    };
    for (const auto& row : clicks) {
        SCOPED_TRACE(row.what);
        // The list as it was (a and b), the last row's change let go.
        while (frame->listBar.m_wndList.GetItemCount() > 2)
            frame->listBar.m_wndList.DeleteItem(2);
        frame->view.modified = 0;
        frame->view.doc.history.MarkSaved();
        frame->ShowListedPicture(rowB);
        ASSERT_EQ(200, frame->view.doc.docWidth);
        ASSERT_FALSE(frame->view.IsModified());
        ASSERT_FALSE(frame->view.IsSplitMode());
        if (row.change == Change::RoundTrip) {
            CZVImage changedBack;
            changedBack.Create(160, 80, 24);
            frame->TakeHandedBack(changedBack);
        } else if (row.change != Change::None) {
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        }
        if (row.change == Change::FlipAndCrop) {
            // A band from (20, 10) to (120, 60) of the picture, drawn with the mouse.
            const CRect canvas = frame->view.doc.canvasRect;
            const float zoom = frame->view.doc.zoom;
            const CPoint from(canvas.left + LONG(20 * zoom), canvas.top + LONG(10 * zoom));
            const CPoint to(canvas.left + LONG(120 * zoom), canvas.top + LONG(60 * zoom));
            frame->view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
            frame->view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
            frame->view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
            frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
            PumpUntil([&] { return frame->view.HasCropRect(); });
            ASSERT_TRUE(frame->view.HasCropRect());
            ExportInto(*frame, temp.At(L"asked" + std::to_wstring(&row - clicks)));
        }
        EXPECT_EQ(row.change != Change::None, frame->view.IsModified());
        const int listed = frame->listBar.m_wndList.GetItemCount();
        frame->writtenFiles.clear();
        g_boxTexts.clear();
        g_answers.clear();
        if (row.answer)
            g_answers = {row.answer};
        if (row.route == Route::Row)
            frame->ShowListedPicture(rowA);
        else if (row.route == Route::Open)
            frame->SendMessage(WM_COMMAND, ID_SPLIT_OPEN);
        else if (row.route == Route::Drop) {
            // Two files, a and the picture on screen's own; b, the last of them, is shown anew.
            KQPathSet set;
            set.Insert(ALT::TString<wchar_t, 0, 8>(b.c_str()));
            set.Insert(ALT::TString<wchar_t, 0, 8>(a.c_str()));
            frame->view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(dragdrop::MakeDropFilesBlock(set)));
        } else
            EXPECT_EQ(row.answer != IDCANCEL, theApp.HandOver(ModeKind::Editor, ModeKind::Split, nullptr, &handedIn));
        PumpUntil([&] { return g_boxTexts.size() == size_t(row.answer ? 1 : 0); });
        ASSERT_EQ(size_t(row.answer ? 1 : 0), g_boxTexts.size());
        if (row.answer)
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
        EXPECT_EQ(row.width, frame->view.doc.docWidth);
        if (row.route == Route::Open || row.route == Route::Drop)
            EXPECT_EQ(listed + (row.answer == IDCANCEL ? 0 : row.route == Route::Drop ? 2 : 1),
                      frame->listBar.m_wndList.GetItemCount());
        if (row.answer == IDYES) {
            // The picture on screen alone, not the other listed one, as the crop drawn on the
            // flipped picture: its left edge is the picture's column 179 (blue holds the column).
            EXPECT_EQ(std::vector<std::wstring>{L"b.png"}, FilesIn(temp.At(L"asked" + std::to_wstring(&row - clicks))));
            ASSERT_EQ(size_t(1), frame->writtenFiles.size());
            CZVImage written;
            ASSERT_TRUE(written.LoadFile(frame->writtenFiles.front().c_str()));
            EXPECT_NEAR(100, long(written.GetWidth()), 2);
            EXPECT_NEAR(50, long(written.GetHeight()), 2);
            EXPECT_NEAR(179, int(written.GetPixelColor(0, long(written.GetHeight()) / 2).rgbBlue), 3);
        }
    }

    // Handed in: no path, and nothing to reset.
    CZVImage handed;
    handed.Create(80, 60, 24);
    frame->TakeHandedOver(&handed);
    EXPECT_TRUE(frame->view.picturePath.IsEmpty());
    frame->splitBar.EnterCropMode();
    EXPECT_FALSE(reset->IsWindowEnabled());
}

// A picture handed in from the editor or the capture is none of the listed files: every row
// keeps its file (one listed twice as well), nothing listed is highlighted, and the export of
// all listed files cuts each from its own file and the picture on screen under its own title,
// which leaves it saved. Asked for alone, only the picture on screen is cut.
TEST_F(SplitFrameTest, APictureHandedInLeavesEveryListedFileItsOwnRow)
{
    const struct {
        const char* what;
        bool capture;
    } routes[] = {{"from the editor", false}, {"from the capture", true}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.what);
        TempFolder temp;
        const std::wstring x = PutPicture(temp, L"x.png", 120, 90), y = PutPicture(temp, L"y.png", 210, 60);
        CMainFrameSplit* frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        CListCtrl& list = frame->listBar.m_wndList;
        const SplitRowKey rowX = frame->listBar.AddFile(x.c_str());
        const SplitRowKey rowY = frame->listBar.AddFile(y.c_str());
        frame->listBar.AddFile(x.c_str());
        frame->ShowListedPicture(rowX);
        ASSERT_EQ(std::vector<int>{0}, HighlightedRows(list));

        CZVImage handed;
        handed.Create(90, 30, 24);
        ASSERT_TRUE(route.capture ? frame->TakeNewPicture(&handed) : frame->TakeHandedOver(&handed));
        EXPECT_EQ(90, frame->view.doc.docWidth);
        EXPECT_TRUE(frame->view.picturePath.IsEmpty());
        EXPECT_EQ((std::vector<std::wstring>{x, y, x}), frame->listBar.Files());
        EXPECT_TRUE(HighlightedRows(list).empty());
        EXPECT_EQ(route.capture, frame->view.IsModified());

        // All listed: x and y from their files, and the handed picture as it is on screen.
        const std::wstring out = SplitIntoNewFolder(*frame, temp);
        const int rows = frame->splitBar.m_rows, columns = frame->splitBar.m_columns;
        const std::wstring grid = GridSuffix(*frame);
        ASSERT_TRUE(frame->SavePieces());
        const std::wstring untitled = TranslateString(L"Untitled");
        for (const auto& file : {std::make_pair(std::wstring(L"x"), 120), std::make_pair(std::wstring(L"y"), 210),
                                 std::make_pair(untitled, 90)}) {
            CZVImage piece;
            ASSERT_TRUE(piece.LoadFile((out + L"\\" + file.first + grid + L"\\" + file.first + L"_1_1.png").c_str()))
                << std::string(file.first.begin(), file.first.end());
            EXPECT_EQ(DWORD(file.second / columns), piece.GetWidth());
        }
        EXPECT_EQ(4u, FilesIn(out).size()) << "x twice, y and the picture on screen";
        ASSERT_EQ(size_t(rows * columns), frame->writtenFiles.size()) << "the pieces of the picture on screen";
        EXPECT_NE(std::wstring::npos, frame->writtenFiles.front().find(untitled + grid));
        EXPECT_FALSE(frame->view.IsModified()) << "the capture is written";

        // Alone: the picture on screen, as shown.
        const std::wstring alone = temp.At(L"alone");
        ASSERT_TRUE(::CreateDirectoryW(alone.c_str(), nullptr));
        ExportInto(*frame, alone);
        ASSERT_TRUE(frame->SavePieces(nullptr, true));
        ASSERT_EQ(size_t(rows * columns), frame->writtenFiles.size());
        CZVImage piece;
        ASSERT_TRUE(piece.LoadFile(frame->writtenFiles.front().c_str()));
        EXPECT_EQ(DWORD(90 / columns), piece.GetWidth());
        EXPECT_FALSE(frame->view.IsModified());

        // Another picture without a file, into the same folder with the same grid: its pieces
        // take a free name, and the first one's stay as they were written.
        CZVImage second;
        second.Create(90, 30, 24);
        second.SetRectColor(RECT{0, 0, 90, 30}, RGBQUAD{200, 40, 40, 0});
        ASSERT_TRUE(route.capture ? frame->TakeNewPicture(&second) : frame->TakeHandedOver(&second));
        frame->splitBar.EnterSplitMode();
        ASSERT_EQ(rows, frame->splitBar.m_rows);
        ASSERT_EQ(columns, frame->splitBar.m_columns);
        ExportInto(*frame, alone);
        ASSERT_TRUE(frame->SavePieces(nullptr, true));
        EXPECT_EQ(2u, FilesIn(alone).size()) << "a second folder of pieces";
        const std::wstring secondFolder = alone + L"\\" + untitled + L"~2" + grid;
        EXPECT_EQ(size_t(rows * columns), FilesIn(secondFolder).size());
        ASSERT_EQ(size_t(rows * columns), frame->writtenFiles.size());
        EXPECT_NE(std::wstring::npos, frame->writtenFiles.front().find(secondFolder));
        CZVImage first;
        ASSERT_TRUE(first.LoadFile((alone + L"\\" + untitled + grid + L"\\" + untitled + L"_1_1.png").c_str()));
        EXPECT_EQ(0, int(first.GetPixelColor(0, 0).rgbBlue)) << "the first picture's piece is kept";
        CZVImage next;
        ASSERT_TRUE(next.LoadFile(frame->writtenFiles.front().c_str()));
        EXPECT_EQ(200, int(next.GetPixelColor(0, 0).rgbBlue));

        // A row clicked shows its own file again.
        ClickRow(list, 1);
        EXPECT_EQ(210, frame->view.doc.docWidth);
        EXPECT_EQ(std::vector<int>{1}, HighlightedRows(list));
        EXPECT_EQ(rowY, frame->ShownRow());
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pSplitFrame = nullptr;
    }
}

// In crop mode the Image pane shows what the export saves before any rectangle is drawn: the
// picture opened in that mode, whole; a drawn rectangle then shows its part.
TEST_F(SplitFrameTest, TheCropImagePaneShowsThePictureBeforeARectangleIsDrawn)
{
    CMainFrameSplit* frame = OpenFrame(L"");
    ASSERT_NE(nullptr, frame);
    frame->splitBar.EnterCropMode();
    ASSERT_TRUE(frame->OpenPicture(SamplePicture().c_str()));
    PumpPending();
    ASSERT_FALSE(frame->view.IsSplitMode());
    const CZVImage& shown = frame->previewBar.m_wndPreview.m_image;
    ASSERT_TRUE(shown.IsValid()) << "the pane shows a picture, not its placeholder";
    EXPECT_NEAR(640.0 / 427.0, double(shown.GetWidth()) / double(shown.GetHeight()), 0.02) << "the whole picture";
    CloseAllPopupWnd();
}

// A capture handed to a splitter that lists files exists nowhere else, and neither does a turn
// of a listed picture whose row was deleted while it stays on screen: "Export your pictures",
// the e-mail (which exports first) and Yes to the close question each write the picture on
// screen as it is shown beside the listed files' pieces; the e-mail sends them, and the close
// goes only once they are written.
TEST_F(SplitFrameTest, ACaptureBesideListedFilesIsWrittenByEveryRouteThatExports)
{
    FakeMapiClient mail;
    ASSERT_TRUE(mail.Loaded());
    enum class Route { Export, Mail, CloseYes };
    // Shown: a capture handed in, or Path shown, turned and its row deleted.
    enum class Shown { Capture, TurnedRowDeleted };
    const struct {
        const char* name;
        Shown shown;
        Route route;
    } routes[] = {
        {"a capture, Export your pictures", Shown::Capture, Route::Export},
        {"a capture, E-mail", Shown::Capture, Route::Mail},
        {"a capture, Close, Yes", Shown::Capture, Route::CloseYes},
        {"a turned picture off the list, Export your pictures", Shown::TurnedRowDeleted, Route::Export},
        {"a turned picture off the list, E-mail", Shown::TurnedRowDeleted, Route::Mail},
        {"a turned picture off the list, Close, Yes", Shown::TurnedRowDeleted, Route::CloseYes},
    };
    const std::wstring untitled = TranslateString(L"Untitled");
    for (const auto& r : routes) {
        SCOPED_TRACE(r.name);
        TempFolder temp;
        const std::wstring kite = PutPicture(temp, L"Kite.png", 120, 90), path = PutPicture(temp, L"Path.png", 210, 60);
        CMainFrameSplit* frame = OpenFrame(L"");
        ASSERT_NE(nullptr, frame);
        const HWND hwnd = frame->m_hWnd;
        theApp.m_pMainWnd = frame;   // the shared dialogs find the view through the main window
        ASSERT_TRUE(frame->OpenGivenFiles({kite, path}, nullptr));
        CListCtrl& list = frame->listBar.m_wndList;
        // What the shown picture's pieces are called and how big it is.
        std::wstring title;
        long width = 0, height = 0;
        if (r.shown == Shown::Capture) {
            frame->openerCode = kCaptureToSplit;
            CZVImage capture;
            capture.Create(150, 90, 24);
            capture.SetRectColor(RECT{0, 0, 150, 90}, RGBQUAD{30, 160, 20, 0});
            ASSERT_TRUE(frame->TakeNewPicture(&capture));
            title = untitled;
            width = 150;
            height = 90;
        } else {
            ClickRow(list, 1);
            PumpUntil([&] { return frame->view.doc.docWidth == 210; });
            ASSERT_EQ(210, frame->view.doc.docWidth);
            frame->rotateAngle = 90;
            g_answers = {IDOK};
            frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
            PumpUntil([&] { return frame->view.doc.docWidth == 60; });
            ASSERT_EQ(60, frame->view.doc.docWidth);
            list.SetItemState(-1, 0, LVIS_SELECTED);
            list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            frame->listBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SPLIT_LIST_DELETE, BN_CLICKED), 0);
            ASSERT_EQ(std::vector<std::wstring>{kite}, frame->listBar.Files());
            EXPECT_EQ(210, frame->view.doc.docHeight) << "the turned picture stays on screen";
            title = L"Path";
            width = 60;
            height = 210;
        }
        ASSERT_TRUE(frame->view.IsModified());
        const std::wstring out = SplitIntoNewFolder(*frame, temp);
        const int rows = frame->splitBar.m_rows, columns = frame->splitBar.m_columns;
        const std::wstring grid = GridSuffix(*frame);
        const int calls = mail.Last()->calls;
        g_boxTexts.clear();
        g_answers.clear();
        switch (r.route) {
        case Route::Export: frame->SendMessage(WM_COMMAND, ID_SPLIT_EXPORT); break;
        case Route::Mail: frame->SendMessage(WM_COMMAND, ID_STATUS_EMAIL); break;
        case Route::CloseYes:
            g_answers = {IDYES};
            frame->SendMessage(WM_CLOSE);
            PumpUntil([&] { return !::IsWindow(hwnd); });
            EXPECT_FALSE(::IsWindow(hwnd)) << "closed once the picture on screen is written";
            ASSERT_EQ(1u, g_boxTexts.size());
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
            break;
        }
        // The shown picture's pieces, under its own title, cut from it as shown, beside the
        // listed files' pieces.
        const std::wstring shown = out + L"\\" + title + grid;
        EXPECT_EQ(size_t(rows * columns), FilesIn(shown).size()) << "the picture on screen's pieces";
        CZVImage piece;
        ASSERT_TRUE(piece.LoadFile((shown + L"\\" + title + L"_1_1.png").c_str()));
        EXPECT_NEAR(width / columns, long(piece.GetWidth()), 1);
        EXPECT_NEAR(height / rows, long(piece.GetHeight()), 1);
        if (r.shown == Shown::Capture)
            EXPECT_EQ(30, int(piece.GetPixelColor(0, 0).rgbBlue));
        std::vector<const wchar_t*> listed{L"Kite"};
        if (r.shown == Shown::Capture)
            listed.push_back(L"Path");
        for (const wchar_t* name : listed)
            EXPECT_EQ(size_t(rows * columns), FilesIn(out + L"\\" + name + grid).size()) << "the listed file's pieces";
        if (r.route == Route::Mail) {
            EXPECT_EQ(calls + 1, mail.Last()->calls) << "the e-mail is sent";
            ASSERT_EQ(size_t(rows * columns), mail.Last()->files.size());
            EXPECT_NE(std::string::npos, mail.Last()->files[0].path.find("_1_1.png"));
        }
        if (::IsWindow(hwnd)) {
            EXPECT_FALSE(frame->view.IsModified()) << "the picture on screen is written";
            theApp.m_pMainWnd = nullptr;
            ::DestroyWindow(hwnd);
        }
        theApp.m_pSplitFrame = nullptr;
        PumpPending();
        DrainQuit();
    }
}

// Cancel in the status bar stops an export under way: what was written stays, the status bar
// says so, and nothing counts as exported when nothing was written.
TEST_F(SplitFrameTest, CancelDuringTheExportStopsItAndSaysSo)
{
    TempFolder temp;
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ExportInto(*frame, temp.At(L"out"));
    // The click arrives while the export lets the messages through.
    CBCGPBaseRibbonElement* cancel = frame->statusBar.FindElement(ID_SPLIT_EXPORT_CANCEL);
    ASSERT_NE(nullptr, cancel);
    EXPECT_TRUE(Update(*frame, ID_SPLIT_EXPORT_CANCEL).enabled);
    frame->PostMessage(WM_COMMAND, ID_SPLIT_EXPORT_CANCEL);
    EXPECT_FALSE(frame->SavePieces());
    EXPECT_EQ(0, frame->exported);
    EXPECT_TRUE(frame->writtenFiles.empty());
    EXPECT_FALSE(cancel->IsVisible());
    EXPECT_FALSE(frame->exporting);
    const std::wstring said = frame->statusBar.FindElement(ID_STATUS_INFO)->GetText();
    EXPECT_NE(std::wstring::npos, said.find(L"0")) << std::string(said.begin(), said.end());
    CString cancelled;
    cancelled.Format(TranslateString(L"Export cancelled: %d files were written."), 0);
    EXPECT_EQ(std::wstring(cancelled.GetString()), said);
    // The next export runs whole.
    EXPECT_TRUE(frame->SavePieces());
    EXPECT_EQ(9u, frame->writtenFiles.size());

    // A close while an export runs stops it, and the frame closes once it has: the export
    // before wrote its files, so no question comes.
    const HWND hwnd = frame->m_hWnd;
    frame->PostMessage(WM_CLOSE);
    EXPECT_FALSE(frame->SavePieces());
    EXPECT_EQ(1, frame->exported);
    PumpUntil([&] { return !::IsWindow(hwnd); });
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, theApp.m_pSplitFrame);
}

// A step run where the thread's messages are next handled, the export's own pump included: a
// message posted to a window of the step's own.
class PostedStep {
public:
    explicit PostedStep(std::function<void()> step) : m_step(std::move(step))
    {
        WNDCLASSW cls = {};
        cls.lpfnWndProc = Proc;
        cls.hInstance = ::GetModuleHandleW(nullptr);
        cls.lpszClassName = L"SplitTestPostedStep";
        ::RegisterClassW(&cls);   // once; the next steps find it there
        m_window = ::CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
        ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::PostMessageW(m_window, WM_APP, 0, 0);
    }
    ~PostedStep() { ::DestroyWindow(m_window); }
    PostedStep(const PostedStep&) = delete;
    PostedStep& operator=(const PostedStep&) = delete;
    bool ran = false;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<PostedStep*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_APP && self && !self->ran) {
            self->ran = true;
            self->m_step();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    std::function<void()> m_step;
    HWND m_window = nullptr;
};

// While an export runs the window stays live for its Cancel pane, and the status bar's picture
// buttons are drawn off, as their commands do nothing then; they are live again after it.
TEST_F(SplitFrameTest, WhileAnExportRunsThePicturesStatusButtonsAreOff)
{
    TempFolder temp;
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    ExportInto(*frame, temp.At(L"out"));
    const UINT buttons[] = {ID_STATUS_HISTOGRAM, ID_STATUS_CLIPBOARD, ID_STATUS_EMAIL, ID_STATUS_PRINT};
    const auto liveButtons = [&] {
        std::vector<UINT> live;
        for (UINT id : buttons)
            if (const CBCGPBaseRibbonElement* element = frame->statusBar.FindElement(id); element && !element->IsDisabled())
                live.push_back(id);
        return live;
    };
    frame->statusBar.OnUpdateCmdUI(frame, TRUE);
    const std::vector<UINT> liveBefore = liveButtons();
    ASSERT_NE(std::vector<UINT>{}, liveBefore) << "with a picture, before the export";
    std::vector<UINT> liveDuring = {0};
    bool cancelLive = false, mailOn = true;
    {
        // The export is held open by its own pump: the step looks, then cancels it.
        PostedStep during([&] {
            EXPECT_TRUE(frame->exporting);
            liveDuring = liveButtons();
            const CBCGPBaseRibbonElement* cancel = frame->statusBar.FindElement(ID_SPLIT_EXPORT_CANCEL);
            cancelLive = cancel && cancel->IsVisible() && !cancel->IsDisabled();
            mailOn = Update(*frame, ID_STATUS_EMAIL).enabled;
            frame->PostMessage(WM_COMMAND, ID_SPLIT_EXPORT_CANCEL);
        });
        frame->SavePieces();
        EXPECT_TRUE(during.ran) << "the export let no message through";
    }
    EXPECT_EQ(std::vector<UINT>{}, liveDuring) << "drawn live while the export ran";
    EXPECT_TRUE(cancelLive);
    EXPECT_FALSE(mailOn);
    EXPECT_FALSE(frame->exporting);
    EXPECT_EQ(liveBefore, liveButtons()) << "after the export";
    EXPECT_TRUE(Update(*frame, ID_STATUS_EMAIL).enabled);
}

// A quarter turn swaps the picture's sides: the bar, the pieces and the preview follow; a turn
// after a crop keeps the crop.
TEST_F(SplitFrameTest, RotateRefreshesTheBarAndKeepsACrop)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    theApp.m_pMainWnd = frame;   // the shared dialogs find the view through the main window
    frame->splitBar.EnterCropMode();
    const CRect& canvas = frame->view.doc.canvasRect;
    frame->view.cropTracker.m_rect.SetRect(canvas.left + 10, canvas.top + 10, canvas.left + 310, canvas.top + 210);
    frame->SetCropSize(300, 200);
    ASSERT_TRUE(frame->view.ApplyCrop());
    ASSERT_EQ(300, frame->view.doc.docWidth);
    frame->splitBar.EnterSplitMode();

    frame->rotateAngle = 90;
    g_answers = {IDOK};
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    PumpUntil([&] { return frame->view.doc.docWidth == 200 && frame->splitBar.m_pictureWidth == 200 && frame->splitBar.m_pieceWidth == 66u; });
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(300, frame->view.doc.docHeight);
    EXPECT_EQ(200, frame->splitBar.m_pictureWidth);
    EXPECT_EQ(300, frame->splitBar.m_pictureHeight);
    EXPECT_EQ(66u, frame->splitBar.m_pieceWidth);
    EXPECT_EQ(100u, frame->splitBar.m_pieceHeight);
    // The turn is the picture's now: the dialog opens at 0 on it.
    EXPECT_FLOAT_EQ(0.0f, frame->rotateAngle);

    // Cancelled: the picture stays as it was turned.
    g_answers = {IDCANCEL};
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    PumpPending();
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(300, frame->view.doc.docHeight);

    // A flip keeps the turn: the turned picture, mirrored.
    const auto shown = [&] { return CZVImage(frame->view.doc.layers.GetLayer(0)->displayed); };
    const CZVImage turned = shown();
    frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    PumpPending();
    const CZVImage flipped = shown();
    ASSERT_EQ(200u, flipped.GetWidth());
    ASSERT_EQ(300u, flipped.GetHeight());
    int differing = 0;
    for (long y = 0; y < 300; y += 37)
        for (long x = 0; x < 200; x += 23) {
            const RGBQUAD a = flipped.GetPixelColor(x, y), b = turned.GetPixelColor(199 - x, y);
            differing += a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue;
        }
    EXPECT_EQ(0, differing);
    // Rotate, OK on the untouched dialog: the same pixels.
    g_answers = {IDOK};
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    PumpPending();
    const CZVImage again = shown();
    ASSERT_EQ(200u, again.GetWidth());
    differing = 0;
    for (long y = 0; y < 300; y += 37)
        for (long x = 0; x < 200; x += 23) {
            const RGBQUAD a = flipped.GetPixelColor(x, y), b = again.GetPixelColor(x, y);
            differing += a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue;
        }
    EXPECT_EQ(0, differing);

    // In crop mode a turn is a step of the history: Undo takes it back.
    frame->splitBar.EnterCropMode();
    frame->rotateAngle = 90;
    g_answers = {IDOK};
    frame->SendMessage(WM_COMMAND, ID_IMAGE_ROTATE);
    PumpUntil([&] { return frame->view.doc.docWidth == 300; });
    ASSERT_EQ(300, frame->view.doc.docWidth);
    frame->SendMessage(WM_COMMAND, ID_EDIT_UNDO_STEP);
    PumpPending();
    EXPECT_EQ(200, frame->view.doc.docWidth);
    EXPECT_EQ(300, frame->view.doc.docHeight);
}

// Closing: opener x exported x answer x export result: what shows next, whether the program
// ends, whether the frame goes.
TEST_F(SplitFrameTest, CloseTableByOpenerExportAndAnswer)
{
    // The picture as it came asks only where the start page opened the frame (the capture's
    // code); a change not exported asks from every opener, an export's files included.
    const struct {
        int32_t opener;
        bool exported;
        bool changed;   // flipped after it opened
        int answer;     // 0: no question expected
        bool writes;    // the export run after Yes writes its files
        bool closes;
        bool quits;
    } cases[] = {
        {kCaptureToSplit, true, false, 0, false, true, false},
        {kCaptureToSplit, false, false, IDNO, false, true, false},
        {kCaptureToSplit, false, false, IDCANCEL, false, false, false},
        {kCaptureToSplit, false, false, IDYES, true, true, false},
        {kCaptureToSplit, false, false, IDYES, false, false, false},
        {kCaptureToSplit, true, true, IDNO, false, true, false},
        {kEditorToSplit, false, false, 0, false, true, false},
        {kEditorToSplit, true, true, IDNO, false, true, false},
        {kEditorToSplit, false, true, IDYES, true, true, false},
        {kCommandLineToSplit, false, false, 0, false, true, true},
        {kCommandLineToSplit, false, true, IDNO, false, true, true},
        {kCommandLineToSplit, true, false, 0, false, true, true},
        {kCommandLineToSplit, false, true, IDCANCEL, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opener " << c.opener << " exported " << c.exported << " changed " << c.changed
                                        << " answer " << c.answer << " writes " << c.writes);
        TempFolder temp;
        CMainFrameSplit* frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        const HWND hwnd = frame->m_hWnd;
        frame->openerCode = c.opener;
        if (c.changed)
            frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        frame->exported = c.exported ? 1 : 0;
        ExportInto(*frame, temp.At(L"out"), CXIMAGE_FORMAT_PNG, c.writes ? IDOK : IDCANCEL);
        g_boxTexts.clear();
        if (c.answer)
            g_answers = {c.answer};
        frame->SendMessage(WM_CLOSE);
        PumpUntil([&] { return g_boxTexts.size() == (c.answer ? 1u : 0u); });
        EXPECT_EQ(c.answer ? 1u : 0u, g_boxTexts.size());
        if (c.answer && !g_boxTexts.empty()) {
            EXPECT_NE(std::wstring::npos, g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
        }
        EXPECT_EQ(c.closes, !::IsWindow(hwnd));
        EXPECT_EQ(c.closes, theApp.m_pSplitFrame == nullptr);
        EXPECT_EQ(c.quits, DrainQuit());
        if (c.writes) {
            EXPECT_EQ(9u, FilesIn(temp.At(L"out\\Lakeside_3\u00D73")).size());
        }
        if (::IsWindow(hwnd)) {
            theApp.m_pMainWnd = nullptr;
            ::DestroyWindow(hwnd);
        }
        theApp.m_pSplitFrame = nullptr;
        PumpPending();
    }
}

TEST_F(SplitFrameTest, MailSendsOnlyWrittenFilesAndCopyAndPrintTakeThePicture)
{
    FakeMapiClient mail;
    ASSERT_TRUE(mail.Loaded());

    TempFolder temp;
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    const int calls = mail.Last()->calls;
    ExportInto(*frame, temp.At(L"out"), CXIMAGE_FORMAT_PNG, IDCANCEL);
    frame->SendMessage(WM_COMMAND, ID_STATUS_EMAIL);
    EXPECT_EQ(calls, mail.Last()->calls);
    ExportInto(*frame, temp.At(L"out"));
    frame->SendMessage(WM_COMMAND, ID_FILE_EMAIL);
    EXPECT_EQ(calls + 1, mail.Last()->calls);
    ASSERT_EQ(9u, mail.Last()->files.size());
    EXPECT_NE(std::string::npos, mail.Last()->files[8].path.find("Lakeside_3_3.png"));
    // The pieces go again only while they are those of the picture as it is now: after a flip
    // the e-mail exports first, so that what it sends is what the screen shows.
    int exports = 0;
    const auto dialog = frame->runExportDialog;
    frame->runExportDialog = [&exports, dialog](CDlgSplitExport& d) {
        ++exports;
        return dialog(d);
    };
    frame->SendMessage(WM_COMMAND, ID_STATUS_EMAIL);
    EXPECT_EQ(0, exports) << "nothing changed since the export";
    EXPECT_EQ(calls + 2, mail.Last()->calls);
    frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    frame->SendMessage(WM_COMMAND, ID_STATUS_EMAIL);
    EXPECT_EQ(1, exports) << "the flipped picture is exported before it is sent";
    EXPECT_EQ(calls + 3, mail.Last()->calls);
    EXPECT_EQ(9u, mail.Last()->files.size());

    // The picture at its own size on the clipboard, whatever the zoom.
    frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
    frame->SendMessage(WM_COMMAND, ID_STATUS_CLIPBOARD);
    const SIZE copied = ClipboardPictureSize();
    EXPECT_EQ(640, copied.cx);
    EXPECT_EQ(427, copied.cy);

    // Print on the memory printer: one page with the picture on it.
    FakePrinting printing;
    theApp.m_pMainWnd = frame;
    EXPECT_TRUE(Update(*frame, ID_FILE_PRINT_PICTURE).enabled);
    frame->SendMessage(WM_COMMAND, ID_STATUS_PRINT);
    EXPECT_EQ(640, printing.dialog.longSide);
    EXPECT_EQ(427, printing.dialog.shortSide);
    EXPECT_NE(std::wstring::npos, printing.printer.calls.find(L"StartPage"));
}

TEST_F(SplitFrameTest, PiecesGoToThePageMakerAndTheCombinerWhichComeBackHere)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->openerCode = kCommandLineToSplit;
    ASSERT_EQ(640, frame->view.doc.docWidth);
    frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_PAGE);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(kSplitToPage, theApp.page->code);
    ASSERT_EQ(9u, theApp.page->pieces.size());
    EXPECT_EQ(213u, theApp.page->pieces[8].GetWidth());
    EXPECT_EQ(142u, theApp.page->pieces[8].GetHeight());

    frame->ShowWindow(SW_SHOW);
    frame->splitBar.QuickGrid(4);
    frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_COMBINE);
    EXPECT_EQ(kSplitToCombine, theApp.combine->code);
    EXPECT_EQ(16u, theApp.combine->pieces.size());
    EXPECT_EQ(4, theApp.combine->rows);
    EXPECT_EQ(4, theApp.combine->columns);
    EXPECT_EQ(160, theApp.combine->cell.cx);
    EXPECT_EQ(106, theApp.combine->cell.cy);

    // The combiner closing shows this frame again, with its own picture.
    CZVImage other;
    other.Create(30, 20, 24);
    modeframe::HandBack(ModeKind::Combine, kSplitToCombine, &other, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(640, frame->view.doc.docWidth);
    EXPECT_FALSE(frame->view.picturePath.IsEmpty());

    // A page maker open already under its own opener keeps it: the pieces' transition is their
    // giver's.
    frame->ShowWindow(SW_SHOW);
    theApp.page->code = kStartPageToPage;
    frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_PAGE);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(kStartPageToPage, theApp.page->code);
    EXPECT_EQ(kSplitToPage, theApp.page->giver);

    // Counts typed and a hand-over chosen before they settled (the page, the bar's own button):
    // the pieces are of the typed grid.
    const struct {
        const char* what;
        const wchar_t* typed;
        std::function<void()> hand;
        PiecesTarget* target;
        size_t pieces;
    } typedFirst[] = {
        {"page", L"2", [&] { frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_PAGE); }, theApp.page.get(), 8},
        {"bar's combine button", L"1",
         [&] {
             frame->splitBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SPLIT_TO_COMBINE, BN_CLICKED),
                                         LPARAM(frame->splitBar.GetDlgItem(IDC_SPLIT_TO_COMBINE)->m_hWnd));
         },
         theApp.combine.get(), 4},
    };
    for (const auto& t : typedFirst) {
        SCOPED_TRACE(t.what);
        frame->ShowWindow(SW_SHOW);
        frame->splitBar.QuickGrid(4);
        CWnd* rows = frame->splitBar.GetDlgItem(IDC_SPLIT_ROWS);
        rows->SendMessage(EM_SETSEL, 0, -1);
        rows->SendMessage(WM_CHAR, t.typed[0], 0);
        ASSERT_TRUE(frame->splitBar.m_editRows.IsSettling());
        t.hand();
        EXPECT_EQ(t.pieces, t.target->pieces.size());
        EXPECT_FALSE(frame->splitBar.m_editRows.IsSettling());
    }

    // A mode that takes no piece leaves this frame shown.
    frame->ShowWindow(SW_SHOW);
    for (PiecesTarget* target : {theApp.page.get(), theApp.combine.get()}) {
        target->refuse = true;
        target->pieces.clear();
    }
    frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_PAGE);
    EXPECT_TRUE(frame->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_COMBINE);
    EXPECT_TRUE(frame->IsWindowVisible());
}

// The cut the hand-overs make: whole pixels, at least one, a last half piece counted.
TEST(SplitPiecesTest, CutByTheExportsCounts)
{
    CZVImage picture;
    picture.Create(150, 40, 24);
    const struct {
        float width, height;
        int rows, columns;
        LONG cellWidth, cellHeight;
    } cases[] = {{50, 20, 2, 3, 50, 20}, {1.5f, 0.4f, 40, 150, 1, 1}, {40, 40, 1, 4, 40, 40}, {200, 100, 1, 1, 200, 100}};
    for (const auto& c : cases) {
        SplitPieces cut = CutPieces(picture, c.width, c.height);
        EXPECT_EQ(c.rows, cut.rows) << c.width;
        EXPECT_EQ(c.columns, cut.columns) << c.width;
        EXPECT_EQ(static_cast<size_t>(c.rows * c.columns), cut.pieces.size()) << c.width;
        EXPECT_EQ(c.cellWidth, cut.cell.cx) << c.width;
        EXPECT_EQ(c.cellHeight, cut.cell.cy) << c.width;
    }
}

TEST_F(SplitFrameTest, PicturesFromTheEditorAndTheCaptureAndBackFromTheEditor)
{
    CMainFrameSplit* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    // From the capture: no file, the split layout, the grid over it.
    CZVImage captured;
    captured.Create(300, 200, 24);
    frame->splitBar.EnterCropMode();
    IModeTarget* target = theApp.OpenModeTarget(ModeKind::Split);
    ASSERT_EQ(static_cast<IModeTarget*>(frame), target);
    target->SetOpenerCode(HandOverCode(ModeKind::Capture, ModeKind::Split));
    target->TakeHandedOver(&captured);
    EXPECT_EQ(kCaptureToSplit, frame->GetOpenerCode());
    EXPECT_EQ(300, frame->view.doc.docWidth);
    EXPECT_TRUE(frame->view.picturePath.IsEmpty());
    EXPECT_TRUE(frame->view.IsSplitMode());
    EXPECT_EQ(100, frame->splitBar.m_pieceWidth);

    // To the editor and back: the editor's picture comes into the view when it closes.
    frame->SendMessage(WM_COMMAND, ID_SPLIT_TO_EDITOR);
    ASSERT_NE(nullptr, theApp.m_pEditorFrame);
    EXPECT_EQ(kSplitToEditor, theApp.m_pEditorFrame->openerCode);
    EXPECT_FALSE(frame->IsWindowVisible());
    auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, theApp.m_pEditorFrame->MDIGetActive());
    ASSERT_NE(nullptr, child);
    g_answers = {IDNO, IDNO};
    theApp.m_pEditorFrame->SendMessage(WM_CLOSE);
    PumpUntil([&] { return theApp.m_pEditorFrame == nullptr; });
    EXPECT_EQ(nullptr, theApp.m_pEditorFrame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(300, frame->view.doc.docWidth);
    EXPECT_EQ(200, frame->view.doc.docHeight);
    EXPECT_TRUE(frame->view.picturePath.IsEmpty());
    EXPECT_FALSE(frame->view.IsModified()) << "back as it went: nothing to ask about";

    // The editor's own command sends its picture to a new split frame; closing that frame
    // (after the question) shows the editor again.
    theApp.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    theApp.m_pSplitFrame = nullptr;
    theApp.ShowEditorFrame();
    CMainFrame* editor = theApp.m_pEditorFrame;
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->OpenFileInEditor(SamplePicture().c_str()));
    EXPECT_TRUE(Update(*editor, ID_SEND_TO_SPLIT).enabled);
    editor->SendMessage(WM_COMMAND, ID_SEND_TO_SPLIT);
    frame = theApp.m_pSplitFrame;
    ASSERT_NE(nullptr, frame);
    EXPECT_FALSE(editor->IsWindowVisible());
    EXPECT_EQ(kEditorToSplit, frame->GetOpenerCode());
    EXPECT_EQ(640, frame->view.doc.docWidth);
    EXPECT_TRUE(frame->view.picturePath.IsEmpty());
    EXPECT_FALSE(Update(*frame, ID_SPLIT_TO_EDITOR).enabled);
    // The program's idle pass greys the caption buttons of commands that cannot act here, as it
    // greys their menu items.
    PumpPending();
    theApp.OnIdle(0);
    for (UINT id : {UINT(ID_SPLIT_TO_EDITOR), UINT(ID_SPLIT_TO_PAGE)}) {
        CBCGPBaseRibbonElement* button = frame->ribbon.FindByID(id);
        ASSERT_NE(nullptr, button) << id;
        EXPECT_TRUE(button->IsDisabled()) << "caption button " << id;
    }
    g_answers = {IDNO};
    frame->SendMessage(WM_CLOSE);
    PumpUntil([&] { return theApp.m_pSplitFrame == nullptr; });
    EXPECT_EQ(nullptr, theApp.m_pSplitFrame);
    EXPECT_TRUE(editor->IsWindowVisible());
}

} // namespace
