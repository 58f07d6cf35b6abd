// The combine frame's commands through its message map: the zoom of the status bar, Save with a
// failed write (the flag kept, closing still asks), mail on the stand-in mail library, print on a
// printer in memory, the composition on the clipboard, the background's commands and the tool
// tips. The program's application is CombineFrameTest.cpp's.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "ClipboardPicture.h"
#include "CombineFrameIds.h"
#include "CommandState.h"
#include "FakeMapi.h"
#include "FakePrinting.h"
#include "FileDialogDriver.h"
#include "LayerDocument.h"
#include "LumivoToolsApp.h"
#include "MailClient.h"
#include "MainFrameCombine.h"
#include "MainFrameIds.h"
#include "PrintDialog.h"
#include "QueuedBoxAnswers.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

namespace {

class CombineCommandFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::g_answers.clear();
        testsupport::g_boxTexts.clear();
        m_boxes = ::SetTimer(nullptr, 0, 50, testsupport::AnswerBoxes);
        app = GetLumivoToolsApp();
        ASSERT_NE(nullptr, app);
        app->m_cmdInfo.m_fileList.RemoveAll();
        for (const wchar_t* key : {L"Rows", L"Columns", L"Width", L"Height", L"Margin"})
            app->WriteProfileInt(L"Combine", key, -1);
        // Four samples in the 3 x 3 grid of 320 x 240 cells.
        for (const wchar_t* name : {L"Lakeside.jpg", L"Lakeside.jpg", L"Lakeside.jpg", L"Lakeside.jpg"})
            app->m_cmdInfo.m_fileList.AddTail(ALT::TString<wchar_t, 0, 8>((testsupport::BinDir() + L"\\Data\\Sample\\" + name).c_str()));
        app->ShowCombineFrame();
        frame = app->m_pCombineFrame;
        ASSERT_NE(nullptr, frame);
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(0, 0, 1200, 800);
        frame->RecalcLayout();
        app->m_pMainWnd = frame;
        WaitForCells();
    }
    void TearDown() override
    {
        if (frame && frame->m_hWnd) {
            frame->modified = 0;
            app->m_pMainWnd = nullptr;
            frame->DestroyWindow();
        }
        app->m_pCombineFrame = nullptr;
        app->m_pMainWnd = nullptr;
        app->m_cmdInfo.m_fileList.RemoveAll();
        PumpPending();
        ::KillTimer(nullptr, m_boxes);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    void WaitForCells()
    {
        PumpUntil([&] { return !frame->model.IsRendering(); }, 20000);
        frame->model.StopSlotThreads();
        frame->view.SendMessage(CCombineView::WM_COMBINE_RENDER_DONE);
        PumpPending();
    }
    testsupport::CommandState Update(UINT id) { return testsupport::UpdateOf(*frame, id); }
    void Command(UINT id) { frame->SendMessage(WM_COMMAND, id); }
    float Zoom() const { return frame->view.doc.zoom; }
    std::wstring ZoomPaneText() const { return frame->zoom.pane ? frame->zoom.pane->GetText() : L""; }

    CLumivoToolsApp* app = nullptr;
    CMainFrameCombine* frame = nullptr;
    testsupport::TempFolder folder;

private:
    UINT_PTR m_boxes = 0;
};

TEST_F(CombineCommandFrameTest, ZoomCommandsSliderPaneAndChecks)
{
    ASSERT_EQ(10, frame->view.doc.layers.layers.size());
    // Fitted: "Automatic" checked.
    Command(ID_ZOOM_FIT);
    EXPECT_TRUE(Update(ID_ZOOM_FIT).checked);
    // The 50 % item: slider at 10, the zoom 0.5 with its check, the fit no longer checked.
    Command(33191);
    EXPECT_FLOAT_EQ(0.5f, Zoom());
    EXPECT_EQ(10, frame->zoom.slider->GetPos());
    EXPECT_TRUE(Update(33191).checked);
    EXPECT_FALSE(Update(33197).checked);
    EXPECT_FALSE(Update(ID_ZOOM_FIT).checked);
    // Slider at 0 changes nothing.
    frame->zoom.slider->SetPos(0, FALSE);
    Command(ID_STATUS_ZOOM_SLIDER);
    EXPECT_FLOAT_EQ(0.5f, Zoom());
    // Zoom in at 15 stops at 16, and is then disabled.
    ZoomControls::Apply(frame->view, 15.0f);
    EXPECT_TRUE(Update(ID_ZOOM_IN_STEP).enabled);
    Command(ID_ZOOM_IN_STEP);
    EXPECT_FLOAT_EQ(16.0f, Zoom());
    EXPECT_FALSE(Update(ID_ZOOM_IN_STEP).enabled);
    EXPECT_EQ(320, frame->zoom.slider->GetPos());
    EXPECT_EQ(L" 1600%", ZoomPaneText());
    // Zoom out near the end stops at 0.05, and is then disabled (0.055 already counts as 0.05:
    // the zoom is compared rounded to two decimals, and the float 0.055 lies just below).
    ZoomControls::Apply(frame->view, 0.055f);
    EXPECT_FALSE(Update(ID_ZOOM_OUT_STEP).enabled);
    ZoomControls::Apply(frame->view, 0.057f);
    EXPECT_TRUE(Update(ID_ZOOM_OUT_STEP).enabled);
    Command(ID_ZOOM_OUT_STEP);
    EXPECT_FLOAT_EQ(0.05f, Zoom());
    EXPECT_FALSE(Update(ID_ZOOM_OUT_STEP).enabled);
    // "Automatic" brings the fit back with its check.
    Command(ID_ZOOM_FIT);
    EXPECT_TRUE(Update(ID_ZOOM_FIT).checked);
    EXPECT_FLOAT_EQ(frame->view.doc.GetFitZoom(), Zoom());
}

TEST_F(CombineCommandFrameTest, AFailedSaveKeepsTheFlagAndClosingStillAsks)
{
    const std::wstring target = folder.At(L"out.png");
    ASSERT_TRUE(testsupport::TempFolder::Put(target, "old"));
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY);
    frame->documentPath = target;
    frame->modified = 1;
    EXPECT_TRUE(Update(ID_COMBINE_SAVE).enabled);
    Command(ID_COMBINE_SAVE);
    EXPECT_EQ(1, frame->modified);
    EXPECT_EQ(target, frame->documentPath);
    ASSERT_FALSE(testsupport::g_boxTexts.empty());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts.back().find(TranslateString(L"Fail to save !")));
    // Closing asks; Cancel keeps the frame.
    testsupport::g_boxTexts.clear();
    testsupport::g_answers.push_back(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    ASSERT_EQ(1u, testsupport::g_boxTexts.size());
    EXPECT_NE(std::wstring::npos, testsupport::g_boxTexts[0].find(TranslateString(L"Save changes before continuing ?")));
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The animation switch drops the path; Save then asks for a GIF name and writes the GIF.
    CWnd* toggle = frame->animationBar.GetDlgItem(1558);
    ASSERT_NE(nullptr, toggle);
    frame->animationBar.SendMessage(WM_COMMAND, MAKEWPARAM(1558, BN_CLICKED), LPARAM(toggle->m_hWnd));
    ASSERT_TRUE(frame->animationBar.IsAnimationMode());
    EXPECT_TRUE(frame->documentPath.empty());
    // The title says so, past the idle pass that refreshes it.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(std::wstring(TranslateString(L"Animation")), std::wstring(title.GetString()));
    {
        testsupport::FileDialogAnswers dialogs({folder.At(L"anim")});
        Command(ID_COMBINE_SAVE);
    }
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ(folder.At(L"anim.gif"), frame->documentPath);
    // The title names the file the combination is bound to, past the idle pass.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->GetWindowText(title);
    EXPECT_EQ(std::wstring(TranslateString(L"Animation")) + L" - anim.gif", std::wstring(title.GetString()));
    frame->animationBar.SendMessage(WM_COMMAND, MAKEWPARAM(1558, BN_CLICKED), LPARAM(toggle->m_hWnd));
    ASSERT_FALSE(frame->animationBar.IsAnimationMode());
    frame->modified = 1;

    // Save as a project: written, the flag cleared, the path the project's.
    {
        testsupport::FileDialogAnswers dialogs({folder.At(L"out.kqd")});
        Command(ID_COMBINE_SAVE_AS);
    }
    EXPECT_EQ(0, frame->modified);
    EXPECT_EQ(folder.At(L"out.kqd"), frame->documentPath);
    EXPECT_FALSE(Update(ID_COMBINE_SAVE).enabled);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    frame->GetWindowText(title);
    EXPECT_EQ(std::wstring(TranslateString(L"Combine")) + L" - out.kqd", std::wstring(title.GetString()));
}

TEST_F(CombineCommandFrameTest, MailSavesFirstAndSendsOnlyTheSavedFile)
{
    const std::wstring library = testsupport::BinDir() + L"\\..\\tests\\FakeMapi.dll";
    HMODULE fake = ::LoadLibraryW(library.c_str());
    ASSERT_NE(nullptr, fake);
    auto last = reinterpret_cast<FakeMapiLastCallFn>(reinterpret_cast<void*>(::GetProcAddress(fake, "FakeMapiLastCall")));
    ASSERT_NE(nullptr, last);
    struct Client : IMailClient {
        std::wstring path;
        HMODULE LoadMapi() override { return ::LoadLibraryW(path.c_str()); }
    } client;
    client.path = library;
    IMailClient* previous = SetMailClient(&client);
    const int calls = last()->calls;
    std::vector<std::wstring> captions;
    {
        // Never saved: the save dialog first; cancelled, nothing goes.
        testsupport::FileDialogAnswers dialogs({L""});
        Command(ID_FILE_EMAIL);
        captions = dialogs.Captions();
    }
    EXPECT_EQ(1u, captions.size());
    EXPECT_EQ(calls, last()->calls);
    EXPECT_TRUE(frame->documentPath.empty());
    {
        testsupport::FileDialogAnswers dialogs({folder.At(L"mail.jpg")});
        Command(ID_STATUS_EMAIL);
    }
    EXPECT_EQ(calls + 1, last()->calls);
    ASSERT_EQ(1u, last()->files.size());
    EXPECT_NE(std::string::npos, last()->files[0].path.find("mail.jpg"));
    EXPECT_EQ(0, frame->modified);
    SetMailClient(previous);
    ::FreeLibrary(fake);
}

TEST_F(CombineCommandFrameTest, PrintCopyAndTheBackground)
{
    // The composition at its own size on the clipboard, whatever the zoom.
    Command(33197);   // 200 %
    Command(ID_STATUS_CLIPBOARD);
    const SIZE copied = testsupport::ClipboardPictureSize();
    EXPECT_EQ(1040, copied.cx);
    EXPECT_EQ(800, copied.cy);

    // Print on the memory printer: one page holding the composition.
    {
        testsupport::FakePrinting printing;
        EXPECT_TRUE(Update(ID_FILE_PRINT_PICTURE).enabled);
        Command(ID_FILE_PRINT_PICTURE);
        EXPECT_EQ(1040, printing.dialog.longSide);
        EXPECT_EQ(800, printing.dialog.shortSide);
        size_t pages = 0;
        const std::wstring& calls = printing.printer.calls;
        for (size_t at = calls.find(L"StartPage"); at != std::wstring::npos; at = calls.find(L"StartPage", at + 1))
            ++pages;
        EXPECT_EQ(1u, pages);
    }

    // "Color...": the canvas in the chosen colour; the flag follows.
    frame->modified = 0;
    frame->chooseBackgroundColour = [](COLORREF& colour) {
        colour = RGB(0, 128, 255);
        return true;
    };
    Command(ID_COMBINE_BACKGROUND_COLOR);
    const RGBQUAD corner = frame->view.doc.layers.layers[0].displayed.GetPixelColor(2, 2);
    EXPECT_EQ(255, corner.rgbBlue);
    EXPECT_EQ(0, corner.rgbRed);
    EXPECT_EQ(1, frame->modified);
    // "Open..." with a picture of another size: the canvas keeps its size.
    CZVImage other;
    other.Create(50, 70, 24);
    const std::wstring picture = folder.At(L"bg.png");
    ASSERT_TRUE(other.SaveFile(picture.c_str(), CXIMAGE_FORMAT_PNG));
    frame->choosePictures = [&](std::vector<std::wstring>& paths, bool) {
        paths.push_back(picture);
        return true;
    };
    Command(ID_COMBINE_BACKGROUND_OPEN);
    EXPECT_EQ(1040u, frame->view.doc.layers.layers[0].displayed.GetWidth());
    EXPECT_EQ(800u, frame->view.doc.layers.layers[0].displayed.GetHeight());
    EXPECT_EQ(0, frame->view.doc.layers.layers[0].displayed.GetPixelColor(2, 2).rgbBlue);
}

// Whatever leaves the combination while a layout pass is still laying its cells in (a saved
// picture or project, which the mail and the close question's Yes write too, the clipboard, the
// print) holds every cell, as the canvas does once the pass is over.
TEST_F(CombineCommandFrameTest, WhatLeavesDuringALayoutPassHoldsEveryCell)
{
    CZVImage whole;
    ASSERT_TRUE(frame->view.PrintedPicture(whole));
    const size_t layers = frame->view.doc.layers.layers.size();
    // The middle of each of the four pictures' cells, as the whole composition shows it.
    const auto sameCells = [&](const CZVImage& out) {
        if (out.GetWidth() != whole.GetWidth() || out.GetHeight() != whole.GetHeight())
            return testing::AssertionFailure() << "size " << out.GetWidth() << " x " << out.GetHeight();
        for (int cell = 0; cell < 4; ++cell) {
            const RECT r = frame->view.GetCellRect(cell);
            const long x = (r.left + r.right) / 2, y = long(whole.GetHeight()) - 1 - (r.top + r.bottom) / 2;
            const RGBQUAD a = whole.GetPixelColor(x, y), b = out.GetPixelColor(x, y);
            if (std::abs(a.rgbRed - b.rgbRed) > 12 || std::abs(a.rgbGreen - b.rgbGreen) > 12 ||
                std::abs(a.rgbBlue - b.rgbBlue) > 12)
                return testing::AssertionFailure() << "cell " << cell << " differs";
        }
        return testing::AssertionSuccess();
    };
    enum class Route { SavePicture, SaveProject, Copy, Print };
    const struct {
        const char* what;
        Route route;
    } routes[] = {{"Save as a picture", Route::SavePicture},
                  {"Save as a project", Route::SaveProject},
                  {"Copy to clipboard", Route::Copy},
                  {"Print", Route::Print}};
    for (const auto& row : routes) {
        SCOPED_TRACE(row.what);
        frame->ApplyLayout();
        ASSERT_LT(frame->view.doc.layers.layers.size(), layers) << "the cells are on their way";
        CZVImage out;
        switch (row.route) {
        case Route::SavePicture:
        case Route::SaveProject: {
            frame->documentPath = folder.At(row.route == Route::SavePicture ? L"pass.png" : L"pass.kqd");
            frame->modified = 1;
            Command(ID_COMBINE_SAVE);
            ASSERT_EQ(0, frame->modified);
            if (row.route == Route::SavePicture) {
                ASSERT_TRUE(out.LoadFile(frame->documentPath.c_str()));
            } else {
                CLayerDocument read;
                ASSERT_TRUE(read.LoadProjectArchive(frame->documentPath.c_str()));
                ASSERT_TRUE(read.RenderPreview(out));
            }
            break;
        }
        case Route::Copy:
            Command(ID_STATUS_CLIPBOARD);
            ASSERT_TRUE(ReadClipboardPicture(frame->m_hWnd, out));
            break;
        case Route::Print: {
            testsupport::FakePrinting printing;
            Command(ID_FILE_PRINT_PICTURE);
            ASSERT_EQ(1, printing.dialog.runs);
            out.Copy(printing.dialog.given);
            // A landscape composition goes to the dialog turned to the page.
            if (out.GetWidth() == whole.GetHeight() && out.GetHeight() == whole.GetWidth())
                ASSERT_TRUE(out.RotateRight());
            break;
        }
        }
        EXPECT_TRUE(sameCells(out));
        WaitForCells();
    }
}

TEST_F(CombineCommandFrameTest, RulesOfTheFrameAndToolTips)
{
    // With the background current: no cut, no flips; with a cell: both.
    frame->view.doc.layers.currentId = 0;
    EXPECT_FALSE(Update(ID_EDIT_CUT_SELECTION).enabled);
    frame->view.doc.layers.currentId = 1;
    frame->ShowInImageBar(0);
    EXPECT_TRUE(Update(ID_EDIT_CUT_SELECTION).enabled);
    EXPECT_TRUE(Update(ID_IMAGE_FLIP_HORIZONTAL).enabled);
    EXPECT_TRUE(Update(ID_COMBINE_TO_EDITOR).enabled);
    frame->openerCode = 24;
    EXPECT_FALSE(Update(ID_COMBINE_TO_EDITOR).enabled);
    // Only text on the clipboard: no paste.
    ASSERT_TRUE(::OpenClipboard(frame->m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_FALSE(Update(ID_EDIT_PASTE_LAYER).enabled);

    const struct {
        UINT id;
        const wchar_t* tip;
    } tips[] = {{ID_EDIT_CUT_SELECTION, L"Cut"}, {ID_COMBINE_SAVE_AS, L"Save the active image with a new name"},
                {ID_COMBINE_BACKGROUND, L"Background"}, {ID_COMBINE_TO_EDITOR, L"Modify picture"},
                {ID_COMBINE_ADD_PICTURE, L"Add picture"}, {ID_ZOOM_OUT_STEP, L"Zoom out"}};
    for (const auto& t : tips) {
        CBCGPToolbarButton button;
        button.m_nID = t.id;
        CString text;
        EXPECT_TRUE(frame->GetToolbarButtonToolTipText(&button, text));
        EXPECT_EQ(std::wstring(TranslateString(t.tip)), text.GetString()) << t.id;
    }
    CBCGPToolbarButton other;
    other.m_nID = 40000;
    CString none;
    EXPECT_TRUE(frame->GetToolbarButtonToolTipText(&other, none));
    EXPECT_TRUE(none.IsEmpty());
}

} // namespace
