// The page maker's commands on a real frame: saving and its failures, zoom, flips, the
// clipboard, the background and the flattened copy.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "CanvasPrint.h"
#include "FakeMapiClient.h"
#include "FileDialogDriver.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "MainFramePage.h"
#include "PageViewIds.h"
#include "PrintDialog.h"
#include "TestSupport.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

// Named, not anonymous: the programs are built as one unit with the frame tests.
namespace pagecommands {

using testsupport::BinDir;

std::wstring Sample(const wchar_t* name)
{
    return BinDir() + L"\\Data\\Sample\\" + name;
}

// The texts of the message boxes that came, each answered with OK (Cancel where there is none).
// File dialogs are left to FileDialogAnswers.
std::vector<std::wstring> g_boxes;
int g_boxAnswer = IDOK;   // pressed where the box has it

BOOL CALLBACK CollectBoxText(HWND wnd, LPARAM text)
{
    wchar_t buffer[512] = {};
    ::GetWindowTextW(wnd, buffer, 512);
    *reinterpret_cast<std::wstring*>(text) += std::wstring(buffer) + L"|";
    return TRUE;
}

BOOL CALLBACK AnswerMessageBox(HWND wnd, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(wnd, cls, 64);
    if (!::IsWindowVisible(wnd) || std::wstring(cls) != L"#32770" || ::GetPropW(wnd, L"answered") ||
        testsupport::FindFileDialog(::GetCurrentProcessId()) == wnd)
        return TRUE;
    ::SetPropW(wnd, L"answered", reinterpret_cast<HANDLE>(1));
    std::wstring text;
    ::EnumChildWindows(wnd, CollectBoxText, reinterpret_cast<LPARAM>(&text));
    g_boxes.push_back(text);
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(::GetDlgItem(wnd, g_boxAnswer) ? g_boxAnswer : IDCANCEL, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK AnswerMessageBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), AnswerMessageBox, 0);
}

std::string Head(const std::wstring& path, size_t bytes)
{
    std::string head(bytes, '\0');
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return std::string();
    head.resize(fread(&head[0], 1, bytes, file));
    fclose(file);
    return head;
}

class PageCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        app = GetLumivoToolsApp();
        ASSERT_NE(nullptr, app);
        app->m_bPageFlag = false;
        app->m_cmdInfo.m_fileList.RemoveAll();
        g_boxes.clear();
        g_boxAnswer = IDOK;
        m_boxTimer = ::SetTimer(nullptr, 0, 50, AnswerMessageBoxes);
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"PageCommandsTest";
        ::CreateDirectoryW(folder.c_str(), nullptr);
    }
    void TearDown() override
    {
        ::KillTimer(nullptr, m_boxTimer);
        if (app->m_pPageFrame && app->m_pPageFrame->m_hWnd) {
            app->m_pMainWnd = nullptr;
            app->m_pPageFrame->pages.StopSlotThreads();
            app->m_pPageFrame->DestroyWindow();
        }
        app->m_pPageFrame = nullptr;
        if (app->m_pEditorFrame && app->m_pEditorFrame->m_hWnd) {
            while (CMDIChildWnd* child = app->m_pEditorFrame->MDIGetActive())
                child->DestroyWindow();
            app->m_pEditorFrame->DestroyWindow();
        }
        app->m_pEditorFrame = nullptr;
        app->m_pMainWnd = nullptr;
        PumpPending();
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // A template page of two slots side by side, filled with two pictures and laid out.
    CMainFramePage* OpenFilledPage()
    {
        app->ShowPagesFrame();
        CMainFramePage* frame = app->m_pPageFrame;
        if (!frame)
            return nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(0, 0, 1100, 760);
        frame->RecalcLayout();
        PumpPending();
        frame->methodBar.SelectTab(PAGE_TEMPLATE);
        frame->SetTemplate((BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg").c_str(), PAGE_TEMPLATE);
        frame->AddPictureFiles({Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
        WaitForPage(*frame);
        frame->modified = 0;
        return frame;
    }
    // The worker's images laid into the page.
    static void WaitForPage(CMainFramePage& frame)
    {
        for (int i = 0; i < 200; ++i) {
            PumpPending();
            if (!frame.pages.IsRendering() && frame.view.LayInResults() == 0 && i > 2)
                break;
            ::Sleep(20);
        }
        PumpPending();
    }
    static void SelectSlot(CMainFramePage& frame, int slot)
    {
        frame.view.SetSelectedLayer(slot + 1);
        frame.view.SetCurrentLayerKind(4);
        frame.pages.SetCurrentIndex(slot);
    }
    static std::shared_ptr<const CKQImageFile> PictureOf(CMainFramePage& frame, int index)
    {
        PagePicture picture;
        return frame.pages.GetPicture(index, picture) ? picture.image : nullptr;
    }
    std::wstring Path(const wchar_t* name) const { return folder + L"\\" + name; }

    CLumivoToolsApp* app = nullptr;
    std::wstring folder;
    UINT_PTR m_boxTimer = 0;
};

// Save writes a project for ".kqd" in any case and a flat picture otherwise; the modified flag
// clears only when the file was written, and a failure is told and keeps the path.
TEST_F(PageCommandsTest, SaveChoosesByExtensionAndKeepsTheFlagWhenWritingFails)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    struct Case {
        const wchar_t* name;
        bool readOnly;
        bool written;
        const char* head;   // the file's first bytes
    };
    const Case cases[] = {
        {L"page.kqd", false, true, "PK"},
        {L"PAGE2.KQD", false, true, "PK"},
        {L"page.jpg", false, true, "\xFF\xD8"},
        {L"page.png", false, true, "\x89PNG"},
        {L"page.xyz", false, false, ""},
        {L"locked.jpg", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        const std::wstring path = Path(c.name);
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
        if (c.readOnly) {
            FILE* file = _wfopen(path.c_str(), L"wb");
            ASSERT_NE(nullptr, file);
            fclose(file);
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        g_boxes.clear();
        frame->documentPath = path;
        frame->modified = 1;
        EXPECT_EQ(c.written, frame->SavePage(false));
        EXPECT_EQ(c.written ? 0 : 1, frame->modified);
        EXPECT_EQ(path, frame->documentPath);
        const std::string head = Head(path, 4);
        if (c.written) {
            EXPECT_EQ(0u, head.find(c.head));
            EXPECT_TRUE(g_boxes.empty());
        } else {
            EXPECT_TRUE(head.empty());
            ASSERT_EQ(1u, g_boxes.size());
            EXPECT_NE(std::wstring::npos, g_boxes[0].find(TranslateString(L"Fail to save !")));
        }
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(path.c_str());
    }

    // Without a path Save asks; the chosen name becomes the page's only when it was written.
    frame->documentPath.clear();
    frame->modified = 1;
    {
        testsupport::FileDialogAnswers answers({Path(L"bad.xyz"), L"", Path(L"first.png")});
        EXPECT_FALSE(frame->SavePage(false));
        EXPECT_TRUE(frame->documentPath.empty());
        EXPECT_FALSE(frame->SavePage(false));   // cancelled
        EXPECT_EQ(1, frame->modified);
        EXPECT_TRUE(frame->SavePage(false));
        EXPECT_EQ(Path(L"first.png"), frame->documentPath);
        EXPECT_EQ(0, frame->modified);
        ASSERT_EQ(3u, answers.Captions().size());
        EXPECT_EQ(std::wstring(TranslateString(L"Save")), answers.Captions()[0]);
    }
    // Save as writes elsewhere and keeps the page's path: the next Save goes to the first file.
    frame->modified = 1;
    {
        testsupport::FileDialogAnswers answers({Path(L"copy.kqd")});
        EXPECT_TRUE(frame->SavePage(true));
        ASSERT_EQ(1u, answers.Captions().size());
        EXPECT_EQ(std::wstring(TranslateString(L"Save as")), answers.Captions()[0]);
    }
    EXPECT_EQ(0u, Head(Path(L"copy.kqd"), 2).find("PK"));
    EXPECT_EQ(Path(L"first.png"), frame->documentPath);
    EXPECT_EQ(0, frame->modified);
    for (const wchar_t* name : {L"first.png", L"copy.kqd"})
        ::DeleteFileW(Path(name).c_str());
}

// The zoom commands reach the page view through the status bar's controls.
TEST_F(PageCommandsTest, ZoomCommandsStepSlideAndCheck)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    CPageView& view = frame->view;
    auto command = [&](UINT id) {
        frame->SendMessage(WM_COMMAND, id);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        PumpPending();
    };
    view.doc.zoom = 15.0f;
    command(ID_ZOOM_IN_STEP);
    EXPECT_FLOAT_EQ(16.0f, view.doc.zoom);
    view.doc.zoom = 0.057f;   // 0.0496 after the step, held at the end
    command(ID_ZOOM_OUT_STEP);
    EXPECT_FLOAT_EQ(0.05f, view.doc.zoom);
    ASSERT_NE(nullptr, frame->zoom.slider);
    view.doc.zoom = 0.5f;
    frame->zoom.slider->SetPos(0);
    command(ID_STATUS_ZOOM_SLIDER);
    EXPECT_FLOAT_EQ(0.5f, view.doc.zoom);
    frame->zoom.slider->SetPos(20);
    command(ID_STATUS_ZOOM_SLIDER);
    EXPECT_FLOAT_EQ(1.0f, view.doc.zoom);
    ASSERT_NE(nullptr, frame->zoom.pane);
    EXPECT_EQ(L" 100%", std::wstring(frame->zoom.pane->GetText()));
    command(33197);   // 200%
    EXPECT_FLOAT_EQ(2.0f, view.doc.zoom);
    EXPECT_EQ(40, frame->zoom.slider->GetPos());
    EXPECT_EQ(L" 200%", std::wstring(frame->zoom.pane->GetText()));
    const PageFrameState state = frame->CommandState();
    EXPECT_TRUE(PageFrameCommandRule(33197, state).state.checked);
    EXPECT_FALSE(PageFrameCommandRule(ID_ZOOM_FIT, state).state.checked);
    command(ID_ZOOM_FIT);
    EXPECT_FLOAT_EQ(view.FitZoom(), view.doc.zoom);
    EXPECT_TRUE(PageFrameCommandRule(ID_ZOOM_FIT, frame->CommandState()).state.checked);
}

// A slot's picture flips in its crop picture and only that slot is rendered again; a text
// flips as a layer.
TEST_F(PageCommandsTest, FlipTurnsTheSlotsPictureOrTheLayer)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    SelectSlot(*frame, 0);
    frame->RefreshImageBar();
    const auto before = PictureOf(*frame, 0);
    const auto other = PictureOf(*frame, 1);
    ASSERT_TRUE(before && other);
    const RGBQUAD left = before->GetPixelColor(0, 0);
    frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    const auto after = PictureOf(*frame, 0);
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);
    const RGBQUAD mirrored = after->GetPixelColor(long(after->GetWidth()) - 1, 0);
    EXPECT_EQ(left.rgbRed, mirrored.rgbRed);
    EXPECT_EQ(left.rgbBlue, mirrored.rgbBlue);
    EXPECT_EQ(other, PictureOf(*frame, 1));
    EXPECT_EQ(1, frame->modified);
    WaitForPage(*frame);

    CWordArtInfo style;
    style.m_strText = L"Hello";
    ASSERT_TRUE(frame->view.AddTextLayer(style));
    CLayerInfo* text = frame->view.doc.layers.GetCurrentLayer();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(2, text->type);
    CZVImage expected;
    ASSERT_TRUE(expected.Copy(text->source));
    ASSERT_TRUE(expected.Flip());
    frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_VERTICAL);
    text = frame->view.doc.layers.GetCurrentLayer();
    ASSERT_TRUE(text && text->source.IsValid());
    for (long y = 0; y < long(expected.GetHeight()); y += 3) {
        const long x = long(expected.GetWidth()) / 2;
        EXPECT_EQ(expected.AlphaGet(x, y), text->source.AlphaGet(x, y)) << y;
    }
    // The slot pictures stayed as they were.
    EXPECT_EQ(after, PictureOf(*frame, 0));
}

// Cut copies first: with the clipboard held open by another window nothing leaves the page.
// Paste marks the page only when something came.
TEST_F(PageCommandsTest, CutCopyAndPasteLoseNothingWhenTheClipboardIsHeld)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    SelectSlot(*frame, 1);
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    ASSERT_TRUE(::OpenClipboard(holder.m_hWnd));
    frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
    EXPECT_TRUE(frame->pages.CurrentHasPicture());
    EXPECT_EQ(0, frame->modified);
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::wstring::npos, g_boxes[0].find(TranslateString(L"Unable to set clipboard data")));
    ::EmptyClipboard();
    ::CloseClipboard();
    frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);   // nothing to paste
    EXPECT_EQ(0, frame->modified);

    const auto cut = PictureOf(*frame, 1);
    frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
    EXPECT_FALSE(frame->pages.CurrentHasPicture());
    EXPECT_EQ(1, frame->modified);
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
    frame->modified = 0;
    frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
    EXPECT_TRUE(frame->pages.CurrentHasPicture());
    EXPECT_EQ(1, frame->modified);
    const auto pasted = PictureOf(*frame, 1);
    ASSERT_TRUE(pasted && cut);
    EXPECT_EQ(cut->GetWidth(), pasted->GetWidth());
    EXPECT_EQ(cut->GetHeight(), pasted->GetHeight());
    holder.DestroyWindow();
    WaitForPage(*frame);
}

// The background: a picture of another size is zoomed to the page; a colour is opaque; automatic
// transparency leaves the page clear outside its slots, as an exported PNG shows.
TEST_F(PageCommandsTest, BackgroundFromPictureColourOrTransparency)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    const SIZE page = frame->view.GetCanvasSize();
    ASSERT_TRUE(frame->OpenBackground(Sample(L"Badge.png")));
    CLayerInfo* base = frame->view.doc.layers.GetLayer(0);
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(DWORD(page.cx), base->source.IsValid() ? base->source.GetWidth() : base->displayed.GetWidth());
    EXPECT_FALSE(frame->OpenBackground(Sample(L"missing.png")));

    frame->SetBackgroundColour(0xFF3366CCu);
    frame->SendMessage(WM_COMMAND, ID_PAGE_BACKGROUND_CLEAR);
    EXPECT_EQ(1, frame->modified);
    WaitForPage(*frame);
    const std::wstring path = Path(L"clear.png");
    ASSERT_TRUE(frame->WritePage(path));
    CZVImage written;
    ASSERT_TRUE(written.LoadFile(path.c_str()));
    ASSERT_TRUE(written.AlphaIsValid());
    EXPECT_EQ(0, written.AlphaGet(1, 1));
    // The slots lie side by side across the middle: their pictures are opaque.
    EXPECT_EQ(255, written.AlphaGet(long(written.GetWidth()) / 4, long(written.GetHeight()) / 2));
    ::DeleteFileW(path.c_str());
}

// "Copy to clipboard" puts the whole page, at its own size, on the clipboard as a DIB.
TEST_F(PageCommandsTest, CopyToClipboardGivesTheWholePage)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    frame->view.doc.zoom = 0.3f;
    frame->SendMessage(WM_COMMAND, ID_STATUS_CLIPBOARD);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_DIB);
    ASSERT_NE(nullptr, data);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(data));
    ASSERT_NE(nullptr, header);
    const SIZE page = frame->view.GetCanvasSize();
    EXPECT_EQ(page.cx, header->biWidth);
    EXPECT_EQ(page.cy, std::abs(header->biHeight));
    ::GlobalUnlock(data);
    ::CloseClipboard();
}

// Added files that cannot be read are left out; the others join the page.
TEST_F(PageCommandsTest, AddedFilesThatCannotBeReadAreLeftOut)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    frame->AddPictureFiles({Sample(L"Badge.png"), Sample(L"missing.jpg"), Sample(L"Flowers.webp")});
    WaitForPage(*frame);
    EXPECT_EQ(4, frame->pages.GetPictureCount());
    EXPECT_EQ(1, frame->modified);
    EXPECT_EQ(Sample(L"Flowers.webp"), frame->lastFile);
}

// The editor gets the current picture whole under its code, and closing it puts the edited
// picture back into the slot.
TEST_F(PageCommandsTest, EditorTakesTheCurrentPictureAndGivesItBack)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    SelectSlot(*frame, 0);
    const auto original = PictureOf(*frame, 0);
    ASSERT_TRUE(original);
    frame->SendMessage(WM_COMMAND, ID_PAGE_TO_EDITOR);
    PumpPending();
    IModeTarget* editor = app->GetModeTarget(ModeKind::Editor);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(kPageToEditor, editor->GetOpenerCode());
    EXPECT_FALSE(frame->IsWindowVisible());
    ASSERT_NE(nullptr, app->m_pEditorFrame);
    g_boxAnswer = IDNO;   // the editor's picture is not saved: it goes back to the page
    app->m_pEditorFrame->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_TRUE(frame->IsWindowVisible());
    const auto back = PictureOf(*frame, 0);
    ASSERT_TRUE(back);
    EXPECT_NE(original, back);
    EXPECT_EQ(original->GetWidth(), back->GetWidth());
    EXPECT_EQ(original->GetHeight(), back->GetHeight());
    EXPECT_EQ(1, frame->modified);
    WaitForPage(*frame);
}

// Mail goes only after the page was written; print puts the whole page on the printer.
TEST_F(PageCommandsTest, MailSendsTheSavedFileAndPrintTakesThePage)
{
    auto mail = std::make_unique<FakeMapiClient>();
    ASSERT_TRUE(mail->Loaded());
    const auto last = [&] { return mail->Last(); };
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    const int calls = last()->calls;
    frame->modified = 1;
    frame->documentPath = Path(L"mail.xyz");   // no format writes it
    frame->SendMessage(WM_COMMAND, ID_STATUS_EMAIL);
    EXPECT_EQ(calls, last()->calls);
    EXPECT_EQ(1, frame->modified);
    frame->documentPath = Path(L"mail.png");
    frame->SendMessage(WM_COMMAND, ID_FILE_EMAIL);
    EXPECT_EQ(calls + 1, last()->calls);
    ASSERT_EQ(1u, last()->files.size());
    EXPECT_NE(std::string::npos, last()->files[0].path.find("mail.png"));
    EXPECT_EQ(0, frame->modified);
    mail.reset();
    ::DeleteFileW(Path(L"mail.png").c_str());

    struct Dialog : IPrintLayoutDialog {
        bool Run(CWnd*, const CZVImage& picture, PrintChoice& out) override
        {
            width = static_cast<int>(std::max(picture.GetWidth(), picture.GetHeight()));
            out = PrintChoice();
            out.unit = 1;
            out.pictureDpi = out.printerDpi = 300;
            out.width = out.height = 5;
            out.copies = 1;
            return true;
        }
        int width = 0;
    } dialog;
    appframe::MemoryPrinterService printer{1000, 1400, 300};
    appframe::PrinterService* previousPrinter = appframe::SetPrinterService(&printer);
    IPrintLayoutDialog* previousDialog = SetPrintLayoutDialog(&dialog);
    app->m_pMainWnd = frame;
    frame->SendMessage(WM_COMMAND, ID_STATUS_PRINT);
    SetPrintLayoutDialog(previousDialog);
    appframe::SetPrinterService(previousPrinter);
    EXPECT_EQ(1200, dialog.width);
    EXPECT_NE(std::wstring::npos, printer.calls.find(L"StartPage"));
}

} // namespace pagecommands
