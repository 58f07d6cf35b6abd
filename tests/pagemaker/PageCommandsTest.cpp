// The page maker's commands on a real frame: saving and its failures, zoom, flips, the
// clipboard, the background and the flattened copy.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "CanvasPrint.h"
#include "CaptionStrip.h"
#include "ChildFrame.h"
#include "ClipboardPicture.h"
#include "FakeMapiClient.h"
#include "FakePrinting.h"
#include "DropFiles.h"
#include "EditorHost.h"
#include "FileDialogDriver.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameCosmet.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
#include "MainFramePage.h"
#include "KQPPopupWindow.h"
#include "LayerGeometry.h"
#include "ModalStep.h"
#include "OpenerCodes.h"
#include "PageViewIds.h"
#include "PrintDialog.h"
#include "SamePicturePixels.h"
#include "TestSupport.h"
#include "TextPropSheetIds.h"
#include "WindowTestApp.h"
#include "ZVUILibApp.h"

// Named, not anonymous: the programs are built as one unit with the frame tests.
namespace pagecommands {

using testsupport::BinDir;
using testsupport::ClipboardPictureSize;
using testsupport::FakePrinting;

std::wstring Sample(const wchar_t* name)
{
    return BinDir() + L"\\Data\\Sample\\" + name;
}

// The free scenes' list read from the shipped data, and the place of the scene whose file
// name holds a text (-1 when none does).
CKQSceneListView& LoadedSceneList(CMainFramePage& frame)
{
    CKQSceneListView& list = frame.methodBar.List(PAGE_FREE_SCENE);
    list.SetResRoot((BinDir() + L"\\Data").c_str());
    list.ReloadScenes();
    list.WaitFolderWorker();
    return list;
}

int SceneIndex(CKQSceneListView& list, const wchar_t* name)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (std::wstring(list.GetResItemFileName(i).GetString()).find(name) != std::wstring::npos)
            return i;
    return -1;
}

// The texts of the notes the page pops up (they wait for no answer), open now.
BOOL CALLBACK CollectNote(HWND window, LPARAM texts)
{
    if (dynamic_cast<CKQPPopupWindow*>(CWnd::FromHandlePermanent(window))) {
        wchar_t text[256] = {};
        ::GetWindowTextW(window, text, 256);
        reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
    }
    return TRUE;
}

std::vector<std::wstring> NoteTexts()
{
    std::vector<std::wstring> texts;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectNote, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The texts of the message boxes that came, each answered with the button asked for (Cancel
// where there is none, No where there is no Cancel either).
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
    // A box without the button answers Cancel, or No when it has no Cancel either.
    const int button = ::GetDlgItem(wnd, g_boxAnswer) ? g_boxAnswer : ::GetDlgItem(wnd, IDCANCEL) ? IDCANCEL : IDNO;
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return FALSE;
}

// Each shown layer of the page, drawn now, has its frame and the picture drawn for it where its
// place and the zoom put them, and at a zoom below 1 is drawn from a copy of the zoom's size.
void ExpectLayersDrawnWhereTheyLie(CPageView& view)
{
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
        const CLayerInfo& layer = view.doc.layers.layers[i];
        if (!layer.visible)
            continue;
        CLayerInfo fresh(layer);
        view.doc.UpdateLayerOrigin(&fresh);
        EXPECT_EQ(fresh.GetFrameTopLeft().x, layer.GetFrameTopLeft().x) << "layer " << layer.id << "'s frame";
        EXPECT_EQ(fresh.GetFrameTopLeft().y, layer.GetFrameTopLeft().y) << "layer " << layer.id << "'s frame";
        EXPECT_EQ(fresh.drawOrigin.x, layer.drawOrigin.x) << "layer " << layer.id << " drawn";
        EXPECT_EQ(fresh.drawOrigin.y, layer.drawOrigin.y) << "layer " << layer.id << " drawn";
        if (view.doc.zoom < 1.0f && layer.zoomedCopy.IsValid()) {
            EXPECT_EQ(std::max(1L, long(layer.displayed.GetWidth() * view.doc.zoom)), long(layer.zoomedCopy.GetWidth()))
                << "layer " << layer.id << " drawn at the zoom shown";
            EXPECT_EQ(std::max(1L, long(layer.displayed.GetHeight() * view.doc.zoom)), long(layer.zoomedCopy.GetHeight()))
                << "layer " << layer.id << " drawn at the zoom shown";
        }
    }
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

using testsupport::MakeDrop;

// The text sheet of the test's thread: a text typed into it, then OK.
std::wstring g_typed;
bool g_sheetDone = false;

BOOL CALLBACK FindTextEdit(HWND wnd, LPARAM found)
{
    if (::GetDlgCtrlID(wnd) != 1057)   // the sheet's text box
        return TRUE;
    *reinterpret_cast<HWND*>(found) = wnd;
    return FALSE;
}

BOOL CALLBACK TypeIntoSheet(HWND wnd, LPARAM)
{
    HWND edit = nullptr;
    if (!::IsWindowVisible(wnd))
        return TRUE;
    ::EnumChildWindows(wnd, FindTextEdit, reinterpret_cast<LPARAM>(&edit));
    if (!edit)
        return TRUE;
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(g_typed.c_str()));
    ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    g_sheetDone = true;
    return FALSE;
}

void CALLBACK TypeText(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_sheetDone)
        ::EnumThreadWindows(::GetCurrentThreadId(), TypeIntoSheet, 0);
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
        for (const std::wstring& copy : m_copies)
            ::DeleteFileW(copy.c_str());
        ClosePage();
        // A mode the page handed its picture to and that the test left open.
        for (CModeFrame* other : {static_cast<CModeFrame*>(app->m_pCosmetFrame), static_cast<CModeFrame*>(app->m_pEffectFrame)})
            if (other && other->m_hWnd)
                other->DestroyWindow();
        app->m_pCosmetFrame = nullptr;
        app->m_pEffectFrame = nullptr;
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
        return OpenPage(BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE,
                        {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
    }
    // A page of the layout and kind given, filled with the pictures and laid out, unmodified.
    CMainFramePage* OpenPage(const std::wstring& layout, int32_t kind, const std::vector<std::wstring>& pictures)
    {
        app->ShowPagesFrame();
        CMainFramePage* frame = app->m_pPageFrame;
        if (!frame)
            return nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->MoveWindow(0, 0, 1100, 760);
        frame->RecalcLayout();
        PumpPending();
        // The layout shows its kind's tab itself, whichever tab was shown.
        frame->SetTemplate(layout.c_str(), kind);
        frame->AddPictureFiles(pictures);
        WaitForPage(*frame);
        frame->modified = 0;
        return frame;
    }
    void ClosePage()
    {
        if (app->m_pPageFrame && app->m_pPageFrame->m_hWnd) {
            app->m_pMainWnd = nullptr;
            app->m_pPageFrame->pages.StopSlotThreads();
            app->m_pPageFrame->DestroyWindow();
        }
        app->m_pPageFrame = nullptr;
        PumpPending();
    }
    // The worker's images laid into the page.
    static void WaitForPage(CMainFramePage& frame)
    {
        // A few rounds at least, so that what the lay-in posts (the lists' and the bars' updates)
        // is handled too; then as long as a loaded machine needs for the worker.
        const DWORD start = ::GetTickCount();
        for (int i = 0;; ++i) {
            PumpPending();
            if (!frame.pages.IsRendering() && frame.view.LayInResults() == 0 && i > 2)
                break;
            if (::GetTickCount() - start > 30000) {
                ADD_FAILURE() << "the page's pictures are rendered and laid in";
                break;
            }
            ::Sleep(20);
        }
        PumpPending();
    }
    // The first of the shipped templates clicked in the layouts list, as an installed program lists them.
    static void ChooseFirstShippedLayout(CMainFramePage& frame)
    {
        CKQSceneListView& list = frame.methodBar.List(PAGE_TEMPLATE);
        list.SetResRoot((BinDir() + L"\\Data").c_str());
        list.ReloadScenes();
        list.WaitFolderWorker();
        ASSERT_GT(list.GetItemCount(), 0);
        list.OnItemClicked(0);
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
    // The Text command's sheet, with `type` run on its edit box once it shows, then closed by
    // `button`. False when the sheet never showed.
    bool TypeInTextSheet(CMainFramePage& frame, UINT button, const std::function<void(HWND edit)>& type)
    {
        ::KillTimer(nullptr, m_boxTimer);   // the sheet is answered here
        bool stepped = false;
        {
            testsupport::ModalStep step([&](HWND sheet) {
                const HWND edit = ::GetDlgItem(testsupport::ModalStep::CurrentPage(sheet), IDC_TEXT_EDIT);
                if (!edit)
                    return false;
                type(edit);
                ::PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return true;
            });
            frame.SendMessage(WM_COMMAND, ID_TOOL_TEXT_COMMAND);
            stepped = step.Done();
        }
        m_boxTimer = ::SetTimer(nullptr, 0, 50, AnswerMessageBoxes);
        return stepped;
    }
    std::wstring Path(const wchar_t* name) const { return folder + L"\\" + name; }
    // A scene's or template's picture copied without its slots file: a layout of that kind
    // without slots. The copy goes with the test.
    std::wstring LayoutWithoutSlots(int32_t kind)
    {
        const std::wstring copy = Path(kind == PAGE_SCENE ? L"NoSlotsScene.jpg" : L"NoSlotsTemplate.jpg");
        const std::wstring from =
            BinDir() + (kind == PAGE_SCENE ? L"\\Data\\Page\\Scene\\Classic.jpg" : L"\\Data\\Page\\Template\\SideBySide.jpg");
        if (::CopyFileW(from.c_str(), copy.c_str(), FALSE))
            m_copies.push_back(copy);
        return copy;
    }
    std::vector<std::wstring> m_copies;

    CLumivoToolsApp* app = nullptr;
    std::wstring folder;
    UINT_PTR m_boxTimer = 0;
};

// The long tables of layer routes run as a suite of their own, beside the other page commands.
class PageLayerRoutesTest : public PageCommandsTest {};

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
    // Save as writes elsewhere and makes that file the page's own: the next Save writes it, not
    // the first file, whose page stays as it was; the title names it.
    frame->modified = 1;
    {
        testsupport::FileDialogAnswers answers({Path(L"copy.kqd")});
        EXPECT_TRUE(frame->SavePage(true));
        ASSERT_EQ(1u, answers.Captions().size());
        EXPECT_EQ(std::wstring(TranslateString(L"Save as")), answers.Captions()[0]);
    }
    EXPECT_EQ(0u, Head(Path(L"copy.kqd"), 2).find("PK"));
    EXPECT_EQ(Path(L"copy.kqd"), frame->documentPath);
    EXPECT_EQ(0, frame->modified);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(std::wstring(TranslateString(L"Page")) + L" - copy.kqd", std::wstring(title.GetString()));
    ::DeleteFileW(Path(L"copy.kqd").c_str());
    const std::string first = Head(Path(L"first.png"), 1 << 20);
    frame->modified = 1;
    {
        testsupport::FileDialogAnswers answers({});
        EXPECT_TRUE(frame->SavePage(false));
        EXPECT_TRUE(answers.Captions().empty());
    }
    EXPECT_EQ(0u, Head(Path(L"copy.kqd"), 2).find("PK"));
    EXPECT_EQ(first, Head(Path(L"first.png"), 1 << 20));
    for (const wchar_t* name : {L"first.png", L"copy.kqd"})
        ::DeleteFileW(Path(name).c_str());
}

// Every change made on the page itself marks it, so that Save is offered and closing asks: the
// canvas's drags, the layer menu's commands and dialogs, texts, drops and the slot drag. A dialog
// cancelled changes nothing and marks nothing.
TEST_F(PageCommandsTest, ChangesOnThePageMarkIt)
{
    const std::wstring free = BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp";
    const std::wstring twoSlots = BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg";
    CMainFramePage* frame = nullptr;
    const auto view = [&]() -> CPageView& { return frame->view; };
    const auto centreOf = [&](int layer) {
        const POINT* p = view().doc.layers.layers[size_t(layer)].frame.points;
        return POINT{(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
    };
    // The topmost free picture: a press there reaches it whatever lies below.
    const auto topPicture = [&] {
        int top = -1;
        for (const CLayerInfo& layer : view().doc.layers.layers)
            if (layer.type == LAYER_IMAGE)
                top = layer.id;
        return top;
    };
    const auto select = [&](int layer) {
        view().SetSelectedLayer(layer);
        if (const CLayerInfo* current = view().doc.layers.GetCurrentLayer(); current && current->type == LAYER_IMAGE)
            frame->pages.SetCurrentIndex(frame->view.PictureOfLayer(*current));
    };
    const auto addText = [&]() -> int {
        CWordArtInfo style;
        style.m_strText = L"Hello";
        EXPECT_TRUE(view().AddTextLayer(style));
        frame->modified = 0;
        return view().doc.layers.currentId;
    };
    const auto mouse = [&](POINT from, POINT to) {
        view().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        view().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
        view().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        view().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        PumpPending();
    };
    struct Case {
        const char* name;
        bool freePage;
        int answer;   // pressed on the dialogs and boxes that come
        std::function<void()> act;
        int modified;
    };
    const Case cases[] = {
        {"drop", false, IDOK, [&] {
             view().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({Sample(L"Flowers.webp")})));
         }, 1},
        {"drag swap", false, IDOK, [&] { mouse(centreOf(1), centreOf(2)); }, 1},
        {"layout chosen", false, IDOK, [&] { ChooseFirstShippedLayout(*frame); }, 1},
        {"duplicate", true, IDOK, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_DUPLICATE);
         }, 1},
        {"back", true, IDOK, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_BACK);
         }, 1},
        {"front", true, IDOK, [&] {
             select(1);
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_FRONT);
         }, 1},
        {"shadow", true, IDOK, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_SHADOW);
         }, 1},
        {"shadow cancelled", true, IDCANCEL, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_SHADOW);
         }, 0},
        {"outline", true, IDOK, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_OUTLINE);
         }, 1},
        {"list's outline", true, IDOK, [&] {
             select(topPicture());
             frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_OUTLINE);
         }, 1},
        {"list's outline cancelled", true, IDCANCEL, [&] {
             select(topPicture());
             frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_OUTLINE);
         }, 0},
        {"list's shadow cancelled", true, IDCANCEL, [&] {
             select(topPicture());
             frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_SHADOW);
         }, 0},
        {"options", true, IDOK, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_OPTIONS);
         }, 1},
        {"options cancelled", true, IDCANCEL, [&] {
             select(topPicture());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_OPTIONS);
         }, 0},
        {"moved", true, IDOK, [&] {
             const POINT at = centreOf(topPicture());
             mouse(at, POINT{at.x + 30, at.y + 20});
         }, 1},
        {"nudged", true, IDOK, [&] {
             select(topPicture());
             MSG key = {view().m_hWnd, WM_KEYDOWN, VK_RIGHT, 0};
             view().PreTranslateMessage(&key);
         }, 1},
        {"random permutation", true, IDOK, [&] { frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_RANDOM); }, 1},
        {"random permutation cancelled", true, IDCANCEL,
         [&] { frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_RANDOM); }, 0},
        {"permutation in the dialog", true, IDOK, [&] {
             ::KillTimer(nullptr, m_boxTimer);
             {
                 testsupport::ModalStep permute([](HWND dialog) {
                     ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_POSITION_PERMUTATION, BN_CLICKED), 0);
                     ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                     return true;
                 });
                 frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_RANDOM);
                 EXPECT_TRUE(permute.Done());
             }
             m_boxTimer = ::SetTimer(nullptr, 0, 50, AnswerMessageBoxes);
         }, 1},
        {"clicked only", true, IDOK, [&] {
             const POINT at = centreOf(topPicture());
             mouse(at, at);
         }, 0},
        {"resized", true, IDOK, [&] {
             const POINT at = centreOf(topPicture());
             mouse(at, at);   // selected: its handles show
             frame->modified = 0;
             const RECT handle = view().frame.handleRects[2];
             const POINT corner = {(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
             mouse(corner, POINT{corner.x + 25, corner.y + 25});
         }, 1},
        {"text added", true, IDOK, [&] {
             ::KillTimer(nullptr, m_boxTimer);
             g_typed = L"Hi";
             g_sheetDone = false;
             const UINT_PTR typing = ::SetTimer(nullptr, 0, 60, TypeText);
             frame->SendMessage(WM_COMMAND, ID_TOOL_TEXT_COMMAND);
             ::KillTimer(nullptr, typing);
             m_boxTimer = ::SetTimer(nullptr, 0, 50, AnswerMessageBoxes);
             EXPECT_TRUE(g_sheetDone);
         }, 1},
        {"text edited", true, IDOK, [&] {
             select(addText());
             frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_TEXT);
         }, 1},
        {"text deleted", true, IDYES, [&] {
             select(addText());
             view().OnDeleteLayerRequest();
         }, 1},
    };
    bool freeShown = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!frame || c.freePage != freeShown) {
            ClosePage();
            frame = c.freePage ? OpenPage(free, PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")})
                               : OpenFilledPage();
            ASSERT_NE(nullptr, frame);
            freeShown = c.freePage;
        }
        g_boxAnswer = c.answer;
        frame->modified = 0;
        frame->arrived = 0;   // as saved
        c.act();
        WaitForPage(*frame);
        EXPECT_EQ(c.modified, frame->modified);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        EXPECT_EQ(c.modified != 0, PageFrameCommandRule(ID_FILE_SAVE_PICTURE, frame->CommandState()).state.enabled);
    }
    g_boxAnswer = IDOK;

    // A text on a page of placeholders is work to lose: closing asks (Cancel keeps the page).
    ClosePage();
    frame = OpenPage(twoSlots, PAGE_TEMPLATE, {});
    ASSERT_NE(nullptr, frame);
    ASSERT_FALSE(frame->pages.HasAnyPicture());
    EXPECT_TRUE(frame->AskSaveBeforeClose());   // nothing on it yet
    addText();
    frame->modified = 1;
    g_boxes.clear();
    g_boxAnswer = IDCANCEL;
    EXPECT_FALSE(frame->AskSaveBeforeClose());
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_NE(std::wstring::npos, g_boxes[0].find(TranslateString(L"Save changes before continuing ?")));
    g_boxAnswer = IDOK;
}

// After a picture is dragged onto another slot, the selected slot holds the other picture: the
// Image bar shows that one, and a crop there changes its frame only.
TEST_F(PageCommandsTest, AfterADragSwapTheImageBarCropsTheSelectedSlotsPicture)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    CPageView& view = frame->view;
    const auto centreOf = [&](int layer) {
        const POINT* p = view.doc.layers.layers[size_t(layer)].frame.points;
        return POINT{(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
    };
    const POINT first = centreOf(1), second = centreOf(2);
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    ASSERT_TRUE(view.IsSlotDragging());
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(second.x, second.y));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.x, second.y));
    WaitForPage(*frame);
    ASSERT_EQ(1, view.doc.layers.currentId);
    const int current = frame->pages.GetCurrentIndex();
    ASSERT_EQ(0, current);
    const auto shown = PictureOf(*frame, current);
    ASSERT_TRUE(shown);
    CZVShotsCtrl& shots = frame->imageBar.m_wndShots;
    EXPECT_TRUE(SamePicturePixels(*shown, shots.GetPicture()));

    PagePicture mine, other;
    ASSERT_TRUE(frame->pages.GetPicture(0, mine));
    ASSERT_TRUE(frame->pages.GetPicture(1, other));
    const POINT* p = shots.GetFrame().points;
    const POINT from = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
    shots.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    shots.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x - 8, from.y - 8));
    shots.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x - 8, from.y - 8));
    WaitForPage(*frame);
    PagePicture mineAfter, otherAfter;
    ASSERT_TRUE(frame->pages.GetPicture(0, mineAfter));
    ASSERT_TRUE(frame->pages.GetPicture(1, otherAfter));
    EXPECT_NE(std::make_pair(mine.frame.points[0].x, mine.frame.points[0].y),
              std::make_pair(mineAfter.frame.points[0].x, mineAfter.frame.points[0].y));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(other.frame.points[i].x, otherAfter.frame.points[i].x) << i;
        EXPECT_EQ(other.frame.points[i].y, otherAfter.frame.points[i].y) << i;
    }
}

// The Image bar shows the picture the source list highlights, and that is the picture selected on
// the page; none highlighted, the bar is empty and nothing is selected. So after a layout chosen
// from the list (the picture current before stays current, its slot selected, empty slots added
// or not; a layout without a slot for it leaves none current and no layer's box in the status
// bar), after a picture
// duplicated (the original stays selected), after another picture right-clicked (its layer menu's
// Duplicate included), and after a picture deleted on the page or from the list. What is
// highlighted has its place on the page, and that picture is the one the other modes are handed.
TEST_F(PageLayerRoutesTest, TheImageBarShowsThePictureTheListHighlights)
{
    const std::wstring free = BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp";
    const std::vector<std::wstring> three = {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")};
    CMainFramePage* frame = nullptr;
    const auto show = [&](int layer) {
        frame->view.SetSelectedLayer(layer);
        frame->pages.SetCurrentIndex(frame->view.SelectedPictureIndex());
        frame->RefreshImageBar();
        PumpPending();
    };
    const auto highlighted = [&] {
        CKQSrcListView& list = frame->sourceBar.m_wndList;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemState(i) & KQLS_SELECTED)
                return i;
        return -1;
    };
    // A right click on a layer, as the mouse gives it; the layer menu it opens (none on a slot) is
    // left open.
    const auto rightClick = [&](int layer) {
        const POINT* p = frame->view.doc.layers.layers[size_t(layer)].frame.points;
        const LPARAM at = MAKELPARAM((p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2);
        frame->view.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
        frame->view.SendMessage(WM_RBUTTONUP, 0, at);
        PumpPending();
    };
    const auto chooseFromMenu = [&](UINT id) {
        ASSERT_TRUE(PumpUntil([] { return CBCGPPopupMenu::GetActiveMenu() != nullptr; }, 3000));
        CBCGPPopupMenu* menu = CBCGPPopupMenu::GetActiveMenu();
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            if (menu->GetMenuItemID(i) == id) {
                menu->ChooseItem(i);
                PumpPending();
                return;
            }
        ADD_FAILURE() << "no item " << id;
    };
    const auto chooseTemplate = [&](const wchar_t* name) {
        CKQSceneListView& list = frame->methodBar.List(PAGE_TEMPLATE);
        list.SetResRoot((BinDir() + L"\\Data").c_str());
        list.ReloadScenes();
        list.WaitFolderWorker();
        const int index = SceneIndex(list, name);
        ASSERT_GE(index, 0) << name;
        list.OnItemClicked(index);
    };
    struct Case {
        const char* name;
        bool freePage;
        bool keepsCurrent;
        int layer;   // selected on the page, its picture shown in the Image bar, before the act
        std::function<void()> act;
        int selectedAfter = -1;   // the layer selected after the act; -1: not fixed
    };
    const Case cases[] = {
        {"layout chosen from the list", false, true, 2, [&] { ChooseFirstShippedLayout(*frame); }},
        {"layout without a slot for the picture", false, false, 2, [&] { chooseTemplate(L"OnePhoto"); }, 0},
        {"another slot right-clicked", false, false, 2, [&] { rightClick(1); }, 1},
        {"another picture right-clicked, then Duplicate", true, false, 2,
         [&] {
             rightClick(1);
             chooseFromMenu(ID_PAGE_LAYER_DUPLICATE);
         },
         1},
        {"picture deleted on the page", true, false, 2, [&] { frame->SendMessage(WM_COMMAND, ID_EDIT_DELETE); }},
        {"picture duplicated", true, true, 2, [&] { frame->SendMessage(WM_COMMAND, ID_PAGE_LAYER_DUPLICATE); }},
        {"picture deleted from the list", true, false, 3,
         [&] { EXPECT_TRUE(frame->sourceBar.m_wndList.ItemCloseBTClicked(0)); }},
    };
    g_boxAnswer = IDYES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePage();
        frame = c.freePage ? OpenPage(free, PAGE_FREE_SCENE, three) : OpenFilledPage();
        ASSERT_NE(nullptr, frame);
        show(c.layer);
        // The pointer over the page: the status bar shows the selected layer's box.
        const POINT* corner = frame->view.doc.layers.layers[size_t(c.layer)].frame.points;
        frame->view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(corner[0].x + 2, corner[0].y + 2));
        ASSERT_NE(std::wstring(), std::wstring(frame->statusBar.FindElement(ID_STATUS_RECT)->GetText()));
        const auto before = PictureOf(*frame, frame->pages.GetCurrentIndex());
        ASSERT_TRUE(before);
        c.act();
        WaitForPage(*frame);
        const int shown = highlighted();
        if (c.keepsCurrent)
            EXPECT_EQ(before.get(), PictureOf(*frame, shown).get());
        const CZVImage& bar = frame->imageBar.m_wndShots.GetPicture();
        if (shown < 0) {
            EXPECT_FALSE(bar.IsValid());
        } else {
            const auto picture = PictureOf(*frame, shown);
            ASSERT_TRUE(picture);
            EXPECT_TRUE(SamePicturePixels(*picture, bar)) << "highlighted " << shown;
        }
        // One state: the picture selected on the page is the one highlighted, none for none.
        EXPECT_EQ(frame->view.SelectedPictureIndex(), shown) << "the page's selection";
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(c.selectedAfter, frame->view.doc.layers.currentId);
        }
        if (!c.freePage) {
            EXPECT_LT(shown, frame->view.GetSlotCount()) << "the picture shown is on the page";
        }
        EXPECT_EQ(shown, frame->pages.GetCurrentIndex()) << "the picture the other modes are handed";
        if (frame->view.doc.layers.currentId == 0) {
            EXPECT_EQ(std::wstring(), std::wstring(frame->statusBar.FindElement(ID_STATUS_RECT)->GetText()))
                << "nothing selected: no layer's box";
        }
    }
}

// Another free scene changes only the page under the pictures: on a page of another shape and
// zoom (a portrait page after a landscape one) every picture and text lies whole on the page, its
// middle at the same fraction of the page's width and height where that leaves it whole.
TEST_F(PageCommandsTest, AnotherFreeSceneKeepsThePicturesAndTextsInPlaceOnThePage)
{
    CMainFramePage* frame = OpenPage(BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp", PAGE_FREE_SCENE,
                                     {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")});
    ASSERT_NE(nullptr, frame);
    CPageView& view = frame->view;
    CKQSceneListView& list = LoadedSceneList(*frame);
    const auto indexOf = [&](const wchar_t* name) { return SceneIndex(list, name); };
    const int wooden = indexOf(L"WoodenTable"), studio = indexOf(L"Studio");
    ASSERT_GE(wooden, 0);
    ASSERT_GE(studio, 0);
    // The first scene chosen lays the page out; the next one only changes the page under it.
    list.OnItemClicked(wooden);
    WaitForPage(*frame);
    CWordArtInfo style;
    style.m_strText = L"Hello";
    ASSERT_TRUE(view.AddTextLayer(style));
    // Each layer's box on the page, in the page's pixels.
    struct Box {
        float left, top, right, bottom;
    };
    const auto boxes = [&] {
        std::vector<Box> at;
        const CLayerInfo& page = view.doc.layers.layers[0];
        const float zoom = view.doc.zoom;
        for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
            const CLayerInfo& layer = view.doc.layers.layers[i];
            const float left = (layer.location.x - page.location.x) / zoom, top = (layer.location.y - page.location.y) / zoom;
            at.push_back(Box{left, top, left + float(layer.width), top + float(layer.height)});
        }
        return at;
    };
    const auto before = boxes();
    ASSERT_EQ(4u, before.size());
    const SIZE landscape = view.GetCanvasSize();
    list.OnItemClicked(studio);
    WaitForPage(*frame);
    ASSERT_LT(view.GetCanvasSize().cx, landscape.cx);
    ASSERT_EQ(3, frame->pages.GetPictureCount());
    const auto after = boxes();
    const SIZE portrait = view.GetCanvasSize();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "layer " << i + 1);
        const Box& was = before[i];
        const Box& is = after[i];
        EXPECT_GE(is.left, -1);
        EXPECT_GE(is.top, -1);
        EXPECT_LE(is.right, float(portrait.cx) + 1);
        EXPECT_LE(is.bottom, float(portrait.cy) + 1);
        if (is.left > 1 && is.right < float(portrait.cx) - 1)
            EXPECT_NEAR((was.left + was.right) / 2 / float(landscape.cx), (is.left + is.right) / 2 / float(portrait.cx), 0.01);
        if (is.top > 1 && is.bottom < float(portrait.cy) - 1)
            EXPECT_NEAR((was.top + was.bottom) / 2 / float(landscape.cy), (is.top + is.bottom) / 2 / float(portrait.cy), 0.01);
    }
}

// Pictures joining the page leave the others as the user arranged them: a crop frame moved on a
// template stays through Add, a hand-over and a drop; free pictures moved stay where they are.
TEST_F(PageCommandsTest, AddingPicturesKeepsCropsAndPlaces)
{
    const std::wstring page = BinDir() + L"\\Data\\Page\\";
    CMainFramePage* frame = OpenPage(page + L"Template\\OnePlusThree.jpg", PAGE_TEMPLATE, {Sample(L"Lakeside.jpg")});
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(4, frame->pages.GetPictureCount());
    // A frame of the picture's left half, which no fit gives.
    PagePicture fitted;
    ASSERT_TRUE(frame->pages.GetPicture(0, fitted));
    CRotateTracker half = fitted.frame;
    for (int i : {1, 2})
        half.points[i].x = (half.points[0].x + half.points[i].x) / 2;
    SelectSlot(*frame, 0);
    ASSERT_TRUE(frame->pages.SetCurrentFrame(half));
    CZVImage handed;
    ASSERT_TRUE(handed.LoadFile(Sample(L"Badge.png").c_str()));
    const struct {
        const char* name;
        std::function<void()> add;
    } steps[] = {
        {"Add", [&] {
             testsupport::FileDialogAnswers answers({Sample(L"Portrait.jpg")});
             frame->SendMessage(WM_COMMAND, ID_PAGE_ADD_PICTURE);
         }},
        {"hand-over", [&] { frame->TakeHandedOver(&handed); }},
        {"drop", [&] { frame->view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({Sample(L"Flowers.webp")}))); }},
    };
    int pictures = 1;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.add();
        WaitForPage(*frame);
        PagePicture first, added;
        ASSERT_TRUE(frame->pages.GetPicture(0, first));
        EXPECT_TRUE(first.hasPicture);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(half.points[i].x, first.frame.points[i].x) << i;
            EXPECT_EQ(half.points[i].y, first.frame.points[i].y) << i;
        }
        // The new picture came into the next empty slot, fitted to it.
        ASSERT_TRUE(frame->pages.GetPicture(pictures, added));
        EXPECT_TRUE(added.hasPicture);
        ++pictures;
        // The Image bar shows, and so crops, the picture whose slot is selected on the page.
        const int selected = frame->view.SelectedPictureIndex();
        EXPECT_EQ(selected, frame->pages.GetCurrentIndex());
        const auto shown = PictureOf(*frame, selected);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(SamePicturePixels(*shown, frame->imageBar.m_wndShots.GetPicture()));
    }

    // Free pictures moved by the user stay where they were put.
    ClosePage();
    frame = OpenPage(page + L"FreeScene\\Sand.webp", PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(3, frame->view.GetLayerCount());
    std::map<uint32_t, ZVPOINTF> moved;
    for (int layer : {1, 2}) {
        CLayerInfo& picture = frame->view.doc.layers.layers[size_t(layer)];
        picture.location.x += 37;
        picture.location.y += 23;
        frame->view.doc.UpdateLayerOrigin(&picture);
        moved[picture.serial] = picture.location;
    }
    frame->view.SetSelectedLayer(1);
    frame->pages.SetCurrentIndex(frame->view.SelectedPictureIndex());
    const auto selected = PictureOf(*frame, frame->pages.GetCurrentIndex());
    {
        testsupport::FileDialogAnswers answers({Sample(L"Flowers.webp")});
        frame->SendMessage(WM_COMMAND, ID_PAGE_ADD_PICTURE);
    }
    WaitForPage(*frame);
    EXPECT_EQ(4, frame->view.GetLayerCount());
    EXPECT_EQ(selected, PictureOf(*frame, frame->pages.GetCurrentIndex()));
    const auto expectMovedKept = [&] {
        for (const auto& [serial, location] : moved) {
            const CLayerInfo* picture = frame->view.doc.layers.GetLayerBySerial(serial);
            ASSERT_NE(nullptr, picture) << serial;
            EXPECT_FLOAT_EQ(location.x, picture->location.x);
            EXPECT_FLOAT_EQ(location.y, picture->location.y);
        }
    };
    expectMovedKept();

    // The splitter's 3 x 3 pieces join the same way: they count as arrived for Save, the moved pictures
    // stay, and each piece has its middle in a cell where no other picture has its middle.
    std::vector<uint32_t> before;
    for (const CLayerInfo& layer : frame->view.doc.layers.layers)
        before.push_back(layer.serial);
    std::vector<CZVImage> pieces(9);
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].Create(120, 80, 24));
        pieces[i].SetRectColor(RECT{0, 0, 120, 80}, RGBQUAD{BYTE(25 * i), 100, 200, 255});
    }
    frame->modified = 0;
    frame->arrived = 0;
    ASSERT_TRUE(frame->TakePieces(pieces, 3, 3, SIZE{360, 240}));
    WaitForPage(*frame);
    EXPECT_EQ(1, frame->arrived);
    EXPECT_TRUE(frame->CommandState().modified);
    ASSERT_EQ(13, frame->view.GetLayerCount());
    expectMovedKept();
    const RandomPlacement grid = frame->view.GetFreeGrid();
    ASSERT_GE(grid.columns * grid.rows, 12);
    const CLayerInfo& base = frame->view.doc.layers.layers[0];
    const SIZE size = frame->view.GetCanvasSize();
    const float zoom = frame->view.doc.zoom;
    const float cellWidth = float(size.cx) / float(grid.columns) * zoom, cellHeight = float(size.cy) / float(grid.rows) * zoom;
    std::map<int, int> held;   // cell: pictures with their middle there
    std::vector<int> pieceCells;
    for (const CLayerInfo& layer : frame->view.doc.layers.layers) {
        if (layer.type != LAYER_IMAGE)
            continue;
        const float x = layer.location.x + float(layer.width) * zoom / 2 - base.location.x;
        const float y = layer.location.y + float(layer.height) * zoom / 2 - base.location.y;
        const int cell = int(y / cellHeight) * grid.columns + int(x / cellWidth);
        ++held[cell];
        if (std::find(before.begin(), before.end(), layer.serial) == before.end())
            pieceCells.push_back(cell);
    }
    ASSERT_EQ(9u, pieceCells.size());
    for (int cell : pieceCells)
        EXPECT_EQ(1, held[cell]) << "cell " << cell;
}

// A free picture given a picture of another shape shows it in its own proportions, over the
// area its layer had, about the same middle: handed back after a quarter turn, or swapped in the
// source list with a picture of another shape. Undone (turned back, swapped back), each layer
// has its size again: going back and forth does not shrink a picture.
TEST_F(PageCommandsTest, FreePictureGivenAnotherShapeKeepsItsProportions)
{
    const std::wstring free = BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp";
    const auto handBackTurned = [](CMainFramePage& frame, bool right) {
        frame.view.SetSelectedLayer(1);
        const int index = frame.view.SelectedPictureIndex();
        frame.pages.SetCurrentIndex(index);
        CZVImage turned;
        ASSERT_TRUE(turned.Copy(*PictureOf(frame, index)));
        ASSERT_TRUE(right ? turned.RotateRight() : turned.RotateLeft());
        frame.TakeHandedBack(turned);
    };
    const auto swap = [](CMainFramePage& frame) { ASSERT_TRUE(frame.sourceBar.m_wndList.ItemExchange(0, 1)); };
    const struct {
        const char* name;
        std::function<void(CMainFramePage&)> act, undo;
    } rows[] = {
        {"handed back turned", [&](CMainFramePage& frame) { handBackTurned(frame, true); },
         [&](CMainFramePage& frame) { handBackTurned(frame, false); }},
        {"swapped in the list", swap, swap},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClosePage();
        CMainFramePage* frame = OpenPage(free, PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(3, frame->view.GetLayerCount());
        const float zoom = frame->view.doc.zoom;
        const auto middleOf = [zoom](const CLayerInfo& layer) {
            return ZVPOINTF{layer.location.x + float(layer.width) * zoom / 2, layer.location.y + float(layer.height) * zoom / 2};
        };
        std::map<uint32_t, ZVPOINTF> middles;
        std::map<uint32_t, SIZE> sizes;
        for (int layer : {1, 2}) {
            const CLayerInfo& before = frame->view.doc.layers.layers[size_t(layer)];
            middles[before.serial] = middleOf(before);
            sizes[before.serial] = SIZE{before.width, before.height};
        }
        row.act(*frame);
        WaitForPage(*frame);
        ASSERT_EQ(3, frame->view.GetLayerCount());
        for (int layer : {1, 2}) {
            SCOPED_TRACE(layer);
            const CLayerInfo& shown = frame->view.doc.layers.layers[size_t(layer)];
            const auto picture = PictureOf(*frame, frame->view.PictureOfLayer(shown));
            ASSERT_TRUE(picture);
            const double aspect = double(picture->GetWidth()) / double(picture->GetHeight());
            EXPECT_NEAR(double(shown.width), double(shown.height) * aspect, 1.0 + aspect);
            const auto kept = middles.find(shown.serial);
            ASSERT_NE(middles.end(), kept);
            EXPECT_NEAR(kept->second.x, middleOf(shown).x, 1.0);
            EXPECT_NEAR(kept->second.y, middleOf(shown).y, 1.0);
        }
        row.undo(*frame);
        WaitForPage(*frame);
        ASSERT_EQ(3, frame->view.GetLayerCount());
        for (int layer : {1, 2}) {
            SCOPED_TRACE(layer);
            const CLayerInfo& shown = frame->view.doc.layers.layers[size_t(layer)];
            const auto size = sizes.find(shown.serial);
            ASSERT_NE(sizes.end(), size);
            EXPECT_NEAR(double(size->second.cx), double(shown.width), 2.0);
            EXPECT_NEAR(double(size->second.cy), double(shown.height), 2.0);
            EXPECT_NEAR(middles[shown.serial].x, middleOf(shown).x, 1.0);
            EXPECT_NEAR(middles[shown.serial].y, middleOf(shown).y, 1.0);
        }
    }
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

// Two pictures swapped in the source list, the selected slot's render not in yet: the Image bar
// shows the slot's new picture at once, and Flip turns that one, never the one the bar showed.
TEST_F(PageCommandsTest, AfterAListSwapFlipTurnsTheSlotsNewPicture)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    SelectSlot(*frame, 0);
    frame->RefreshImageBar();
    const auto first = PictureOf(*frame, 0), second = PictureOf(*frame, 1);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(frame->sourceBar.m_wndList.ItemExchange(0, 1));
    ASSERT_EQ(second, PictureOf(*frame, 0)) << "the slot holds the other picture";
    EXPECT_TRUE(SamePicturePixels(*second, frame->imageBar.m_wndShots.GetPicture())) << "the Image bar";
    frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
    WaitForPage(*frame);
    CZVImage expected;
    ASSERT_TRUE(expected.Copy(*second));
    ASSERT_TRUE(expected.Mirror());
    const auto flipped = PictureOf(*frame, 0);
    ASSERT_TRUE(flipped);
    EXPECT_TRUE(SamePicturePixels(expected, *flipped)) << "the slot's new picture, mirrored";
    EXPECT_EQ(first, PictureOf(*frame, 1)) << "the other picture as it was";
}

// A crop drag in the Image bar at once after Flip, with no message handled in between, goes to
// the flipped picture: the page keeps the frame as dragged, marks the page changed and shows the
// new crop. Both flips, a slot of a template, a turned slot, a scene's slot and a free picture.
TEST_F(PageLayerRoutesTest, ACropDragRightAfterFlipIsKept)
{
    const std::wstring data = BinDir() + L"\\Data\\Page\\";
    const std::vector<std::wstring> two = {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")};
    const struct {
        const char* name;
        const wchar_t* layout;
        int32_t kind;
        int picture;
        UINT flip;
    } cases[] = {
        {"a template's slot, mirrored", L"Template\\SideBySide.jpg", PAGE_TEMPLATE, 0, ID_IMAGE_FLIP_HORIZONTAL},
        {"a template's other slot, flipped", L"Template\\SideBySide.jpg", PAGE_TEMPLATE, 1, ID_IMAGE_FLIP_VERTICAL},
        {"a turned slot, mirrored", L"Template\\Snapshots.jpg", PAGE_TEMPLATE, 0, ID_IMAGE_FLIP_HORIZONTAL},
        {"a turned slot, flipped", L"Template\\Snapshots.jpg", PAGE_TEMPLATE, 1, ID_IMAGE_FLIP_VERTICAL},
        {"a scene's slot, mirrored", L"Scene\\Classic.jpg", PAGE_SCENE, 0, ID_IMAGE_FLIP_HORIZONTAL},
        {"a free picture, flipped", L"FreeScene\\Sand.webp", PAGE_FREE_SCENE, 1, ID_IMAGE_FLIP_VERTICAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePage();
        CMainFramePage* frame = OpenPage(data + c.layout, c.kind, two);
        ASSERT_NE(nullptr, frame);
        CPageView& view = frame->view;
        if (c.kind == PAGE_FREE_SCENE) {
            const int layer = view.LayerOfPicture(c.picture);
            ASSERT_GE(layer, 1);
            view.SetSelectedLayer(layer);
            frame->sourceBar.m_wndList.OnItemClicked(c.picture);
        } else {
            ASSERT_GT(view.GetSlotCount(), c.picture);
            SelectSlot(*frame, c.picture);
            frame->RefreshImageBar();
        }
        WaitForPage(*frame);
        CZVShotsCtrl& shots = frame->imageBar.m_wndShots;
        ASSERT_TRUE(shots.ShowsSource(PictureOf(*frame, c.picture).get())) << "the Image bar shows the picture";
        if (c.layout == std::wstring(L"Template\\Snapshots.jpg"))
            ASSERT_NE(0.0, frame->pages.m_template.Lock()[size_t(c.picture)].record.angle) << "the slot is turned";

        frame->SendMessage(WM_COMMAND, c.flip);
        const auto flipped = PictureOf(*frame, c.picture);
        ASSERT_TRUE(flipped);
        frame->modified = 0;
        const CRotateTracker before = shots.GetFrame();
        const POINT* p = before.points;
        const POINT from = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
        const POINT to = {from.x + 10, from.y + 8};
        shots.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        shots.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        shots.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        const CRotateTracker dragged = shots.GetFrame();
        ASSERT_EQ(before.points[0].x + 10, dragged.points[0].x) << "the Image bar moved its frame";

        PagePicture kept;
        ASSERT_TRUE(frame->pages.GetPicture(c.picture, kept));
        EXPECT_EQ(flipped, kept.image) << "the flipped picture stays the page's";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dragged.points[i].x, kept.frame.points[i].x) << "the page keeps the dragged crop, corner " << i;
            EXPECT_EQ(dragged.points[i].y, kept.frame.points[i].y) << "the page keeps the dragged crop, corner " << i;
        }
        EXPECT_EQ(1, frame->modified) << "the page is marked changed";

        // The page shows the dragged crop: a render of every picture afresh changes nothing.
        WaitForPage(*frame);
        const int layer = view.LayerOfPicture(c.picture);
        ASSERT_GE(layer, 1);
        const CZVImage shown(view.doc.layers.layers[size_t(layer)].source);
        frame->pages.QueueAllPictures();
        WaitForPage(*frame);
        EXPECT_TRUE(SamePicturePixels(shown, view.doc.layers.layers[size_t(view.LayerOfPicture(c.picture))].source))
            << "the page shows the dragged crop";
    }
}

// A free picture flipped is flipped where the page keeps it: each later render of it (a crop drag
// in the Image bar, the list's "Clear frame", a picture handed back) shows it flipped, on the
// page and in the saved page, in its place and at its size.
TEST_F(PageLayerRoutesTest, AFlippedFreePictureStaysFlippedThroughEveryRender)
{
    // Red on its left, blue on its right.
    const std::wstring twoColours = Path(L"twocolours.png");
    {
        CZVImage picture;
        ASSERT_TRUE(picture.Create(300, 200, 24));
        picture.SetRectColor(RECT{0, 0, 150, 200}, RGBQUAD{0, 0, 255, 0});
        picture.SetRectColor(RECT{150, 0, 300, 200}, RGBQUAD{255, 0, 0, 0});
        ASSERT_TRUE(picture.SaveFile(twoColours.c_str(), CXIMAGE_FORMAT_PNG));
        m_copies.push_back(twoColours);
    }
    const auto blueOnTheLeft = [](const CxImage& picture) {
        CxImage& p = const_cast<CxImage&>(picture);
        const long w = long(p.GetWidth()), h = long(p.GetHeight());
        const RGBQUAD left = p.GetPixelColor(w / 6, h / 2, false), right = p.GetPixelColor(5 * w / 6, h / 2, false);
        return left.rgbBlue > 200 && left.rgbRed < 60 && right.rgbRed > 200 && right.rgbBlue < 60;
    };
    enum class Route { CropDrag, ClearFrame, HandBack };
    const struct {
        const char* name;
        Route route;
    } cases[] = {{"a crop drag in the Image bar", Route::CropDrag},
                 {"the list's Clear frame", Route::ClearFrame},
                 {"a picture handed back from the cosmetics", Route::HandBack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePage();
        CMainFramePage* frame =
            OpenPage(BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp", PAGE_FREE_SCENE, {twoColours});
        ASSERT_NE(nullptr, frame);
        CPageView& view = frame->view;
        CKQSrcListView& list = frame->sourceBar.m_wndList;
        const int layer = view.LayerOfPicture(0);
        ASSERT_GE(layer, 1);
        view.SetSelectedLayer(layer);
        list.OnItemClicked(0);
        PumpPending();
        const auto shownLayer = [&]() -> const CLayerInfo& { return view.doc.layers.layers[size_t(view.LayerOfPicture(0))]; };
        const uint32_t serial = shownLayer().serial;
        const int32_t width = shownLayer().width, height = shownLayer().height, border = shownLayer().borderOn;
        const float angle = shownLayer().angle;
        const ZVPOINTF place = shownLayer().location;

        frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        WaitForPage(*frame);
        EXPECT_TRUE(blueOnTheLeft(shownLayer().source)) << "flipped on the page";
        PagePicture kept;
        ASSERT_TRUE(frame->pages.GetPicture(0, kept));
        EXPECT_TRUE(blueOnTheLeft(*kept.image)) << "flipped where the page keeps it";

        switch (c.route) {
        case Route::CropDrag: {
            CZVShotsCtrl& shots = frame->imageBar.m_wndShots;
            const POINT* p = shots.GetFrame().points;
            const POINT from = {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
            shots.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
            shots.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 4, from.y + 4));
            shots.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + 4, from.y + 4));
            break;
        }
        case Route::ClearFrame: list.OnToolBarItemClicked(SRCLV_CMD_CLEAR_FRAME); break;
        case Route::HandBack: {
            frame->SendMessage(WM_COMMAND, ID_PAGE_TO_COSMET);
            PumpUntil([&] { return app->GetModeTarget(ModeKind::Cosmet) != nullptr; });
            ASSERT_NE(nullptr, app->GetModeTarget(ModeKind::Cosmet));
            // What the cosmetics got, with a touch in a corner.
            CZVImage changed;
            ASSERT_TRUE(frame->pages.RenderPicture(0, changed));
            changed.SetRectColor(RECT{0, 0, 4, 4}, RGBQUAD{0, 255, 0, 0});
            modeframe::HandBack(ModeKind::Cosmet, kPageToCosmet, &changed, nullptr);
            if (app->m_pCosmetFrame && app->m_pCosmetFrame->m_hWnd)
                app->m_pCosmetFrame->DestroyWindow();
            app->m_pCosmetFrame = nullptr;
            frame->ShowWindow(SW_SHOWNORMAL);
            break;
        }
        }
        PumpPending();
        WaitForPage(*frame);
        ASSERT_GE(view.LayerOfPicture(0), 1);
        const CLayerInfo& after = shownLayer();
        EXPECT_EQ(serial, after.serial) << "its own layer";
        EXPECT_TRUE(blueOnTheLeft(after.source)) << "still flipped on the page";
        EXPECT_EQ(border, after.borderOn);
        EXPECT_FLOAT_EQ(angle, after.angle);
        EXPECT_NEAR(float(width) * float(height), float(after.width) * float(after.height), float(width) * float(height) * 0.05f);
        EXPECT_NEAR(place.x + float(width) * view.doc.zoom / 2, after.location.x + float(after.width) * view.doc.zoom / 2, 2.0f);
        const std::wstring project = Path(L"flipped.kqd");
        ASSERT_TRUE(frame->WritePage(project));
        m_copies.push_back(project);
        CLayerDocument read;
        ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
        int saved = 0;
        for (const CLayerInfo& layer : read.layers.layers)
            if (layer.type == LAYER_IMAGE) {
                ++saved;
                EXPECT_TRUE(blueOnTheLeft(layer.source)) << "still flipped in the saved page";
                EXPECT_EQ(0, layer.flipHorizontal) << "flipped once, in its pixels";
            }
        EXPECT_EQ(1, saved);
    }
}

// A picture beyond a layout's slots, chosen in the list, has no layer on the page: Copy puts that
// picture on the clipboard (not the page's background), and Cut puts it there and takes it out of
// the page, as the list's delete does; the slots keep their pictures.
TEST_F(PageCommandsTest, CopyAndCutOfAPictureBeyondTheSlotsTakeThatPicture)
{
    CMainFramePage* frame = OpenPage(BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE,
                                     {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")});
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(3, frame->pages.GetPictureCount());
    CKQSrcListView& list = frame->sourceBar.m_wndList;
    const CZVImage background(frame->view.doc.layers.layers[0].source);
    const auto choose = [&] {
        ASSERT_TRUE(list.OnItemClicked(2));
        PumpPending();
        ASSERT_EQ(2, frame->pages.GetCurrentIndex());
        ASSERT_LT(frame->view.doc.layers.currentId, 1) << "no layer shows it";
    };
    const auto third = PictureOf(*frame, 2);
    ASSERT_TRUE(third);
    const SIZE thirdSize = {long(third->GetWidth()), long(third->GetHeight())};
    for (UINT command : {UINT(ID_EDIT_COPY_SELECTION), UINT(ID_EDIT_CUT_SELECTION)}) {
        SCOPED_TRACE(command == ID_EDIT_COPY_SELECTION ? "Copy" : "Cut");
        choose();
        ASSERT_TRUE(::OpenClipboard(frame->m_hWnd));
        ::EmptyClipboard();
        ::CloseClipboard();
        EXPECT_TRUE(PageFrameCommandRule(command, frame->CommandState()).state.enabled);
        frame->modified = 0;
        frame->SendMessage(WM_COMMAND, command);
        const SIZE copied = testsupport::ClipboardPictureSize();
        EXPECT_EQ(thirdSize.cx, copied.cx) << "the chosen picture on the clipboard";
        EXPECT_EQ(thirdSize.cy, copied.cy);
        WaitForPage(*frame);
        EXPECT_TRUE(SamePicturePixels(background, frame->view.doc.layers.layers[0].source)) << "the background untouched";
        PagePicture first, second;
        ASSERT_TRUE(frame->pages.GetPicture(0, first));
        ASSERT_TRUE(frame->pages.GetPicture(1, second));
        EXPECT_EQ(Sample(L"Lakeside.jpg"), first.path);
        EXPECT_EQ(Sample(L"Portrait.jpg"), second.path);
        if (command == ID_EDIT_COPY_SELECTION) {
            EXPECT_EQ(3, frame->pages.GetPictureCount());
            EXPECT_EQ(0, frame->modified);
        } else {
            EXPECT_EQ(2, frame->pages.GetPictureCount()) << "the picture cut left the page";
            EXPECT_EQ(1, frame->modified);
        }
    }
}

// "Add text": what the sheet's typing added goes again on Cancel, and the page is as it was.
TEST_F(PageCommandsTest, AddTextCancelledLeavesNoLayer)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    app->m_pMainWnd = frame;
    const size_t layers = frame->view.doc.layers.layers.size();
    size_t typed = 0;
    ASSERT_TRUE(TypeInTextSheet(*frame, IDCANCEL, [&](HWND edit) {
        ::SendMessageW(edit, WM_CHAR, L'x', 1);
        typed = frame->view.doc.layers.layers.size();
    }));
    EXPECT_EQ(layers + 1, typed);   // the typing added the text while the sheet was open
    EXPECT_EQ(layers, frame->view.doc.layers.layers.size());
    for (const CLayerInfo& layer : frame->view.doc.layers.layers)
        EXPECT_NE(LAYER_TEXT, layer.type);
}

// A new text is placed in the middle of the page in view, and stays centred there as the user
// types it: it grows about its middle, not from its corner.
TEST_F(PageCommandsTest, ANewTextGrowsAboutTheMiddleItWasPlacedOn)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    app->m_pMainWnd = frame;
    const auto textMiddle = [&](float& width) {
        for (const CLayerInfo& layer : frame->view.doc.layers.layers)
            if (layer.type == LAYER_TEXT) {
                width = float(layer.width);
                const float zoom = frame->view.doc.zoom;
                return ZVPOINTF{layer.location.x + float(layer.width) * zoom / 2, layer.location.y + float(layer.height) * zoom / 2};
            }
        width = 0;
        return ZVPOINTF{-1, -1};
    };
    ZVPOINTF first = {}, grown = {};
    float firstWidth = 0, grownWidth = 0;
    ASSERT_TRUE(TypeInTextSheet(*frame, IDOK, [&](HWND edit) {
        ::SendMessageW(edit, WM_CHAR, L'x', 1);
        first = textMiddle(firstWidth);
        for (int i = 0; i < 12; ++i)
            ::SendMessageW(edit, WM_CHAR, L'W', 1);
        grown = textMiddle(grownWidth);
    }));
    ASSERT_GT(firstWidth, 0.0f) << "the typing added the text";
    EXPECT_GT(grownWidth, firstWidth * 2) << "the text grew as it was typed";
    EXPECT_NEAR(first.x, grown.x, 2.0f) << "it grew about its middle";
    EXPECT_NEAR(first.y, grown.y, 2.0f);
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

// Whether the picture shows through at (x, y), by its alpha or its transparent colour; outside it
// everything does.
bool ClearAt(const CZVImage& picture, long x, long y)
{
    if (x < 0 || y < 0 || x >= long(picture.GetWidth()) || y >= long(picture.GetHeight()))
        return true;
    const long row = long(picture.GetHeight()) - 1 - y;
    if (picture.AlphaIsValid())
        return picture.AlphaGet(x, row) == 0;
    if (!picture.IsTransparent())
        return false;
    const RGBQUAD c = picture.GetPixelColor(x, row, false), t = picture.GetTransColor();
    return c.rgbRed == t.rgbRed && c.rgbGreen == t.rgbGreen && c.rgbBlue == t.rgbBlue;
}

// A square picture file, clear but for an opaque disc in its upper left quarter: a PNG with an
// alpha channel, or a GIF with a transparent colour.
std::wstring PutDisc(const std::wstring& path, bool gif)
{
    CZVImage picture;
    const long side = 240;
    if (!picture.Create(side, side, gif ? 8 : 24))
        return L"";
    if (gif) {
        picture.SetPaletteColor(0, RGBQUAD{255, 0, 255, 0});
        picture.SetPaletteColor(1, RGBQUAD{40, 120, 220, 0});
        picture.SetTransIndex(0);
    } else {
        picture.AlphaCreate();
    }
    for (long y = 0; y < side; ++y)
        for (long x = 0; x < side; ++x) {
            const bool inside = (x - 70) * (x - 70) + (y - 70) * (y - 70) <= 55 * 55;
            const long row = side - 1 - y;
            if (gif) {
                picture.SetPixelIndex(x, row, inside ? 1 : 0);
            } else {
                picture.SetPixelColor(x, row, RGBQUAD{220, 120, 40, 0});
                picture.AlphaSet(x, row, inside ? 255 : 0);
            }
        }
    return picture.SaveFile(path.c_str(), gif ? CXIMAGE_FORMAT_GIF : CXIMAGE_FORMAT_PNG) ? path : L"";
}

// A picture that shows the page through it keeps its shape on a free scene, whichever way it came:
// a text copied or cut and pasted back (it comes back as a picture), a PNG with an alpha channel
// and a GIF with a transparent colour added from their files. The page model keeps it with its
// alpha, its layer shows through where it does, and its shadow follows its shape: just below and
// right of its box, where the shadow would fall from clear pixels only, the page shows the scene,
// not the dark of a shadow cast by the whole box.
TEST_F(PageCommandsTest, APictureWithTransparencyCastsTheShadowOfItsShape)
{
    enum class Way { CopyText, CutText, AddPng, AddGif };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"a text copied and pasted", Way::CopyText},
        {"a text cut and pasted", Way::CutText},
        {"a PNG with alpha added", Way::AddPng},
        {"a GIF with a transparent colour added", Way::AddGif},
    };
    const std::wstring sand = BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp";
    const std::wstring png = PutDisc(Path(L"disc.png"), false), gif = PutDisc(Path(L"disc.gif"), true);
    ASSERT_FALSE(png.empty());
    ASSERT_FALSE(gif.empty());
    m_copies.push_back(png);
    m_copies.push_back(gif);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePage();
        CMainFramePage* frame = OpenPage(sand, PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg")});
        ASSERT_NE(nullptr, frame);
        app->m_pMainWnd = frame;
        CPageView& view = frame->view;
        CZVImage original;   // the picture as it went in
        if (c.way == Way::CopyText || c.way == Way::CutText) {
            // Two lines, the second short: the box's lower right corner is clear.
            CWordArtInfo style;
            style.m_strText = L"WWWWWW\r\ni";
            ASSERT_TRUE(view.AddTextLayer(style));
            const CLayerInfo* text = view.doc.layers.GetCurrentLayer();
            ASSERT_TRUE(text && text->type == LAYER_TEXT);
            original = text->source;
            frame->SendMessage(WM_COMMAND, c.way == Way::CopyText ? ID_EDIT_COPY_SELECTION : ID_EDIT_CUT_SELECTION);
            frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
        } else {
            const std::wstring& file = c.way == Way::AddPng ? png : gif;
            ASSERT_TRUE(original.LoadFile(file.c_str()));
            frame->AddPictureFiles({file});
        }
        WaitForPage(*frame);
        ASSERT_EQ(2, frame->pages.GetPictureCount());
        const auto kept = PictureOf(*frame, 1);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->AlphaIsValid()) << "the page model keeps the picture's shape";
        const int at = view.LayerOfPicture(1);
        ASSERT_GE(at, 1);
        CLayerInfo& layer = view.doc.layers.layers[size_t(at)];
        ASSERT_TRUE(layer.displayed.IsValid());
        ASSERT_TRUE(layer.shadowOn) << "a free picture casts a shadow";
        EXPECT_EQ(0, layer.borderOn) << "a picture with a shape gets no frame round its box";
        const long width = long(layer.displayed.GetWidth()), height = long(layer.displayed.GetHeight());
        EXPECT_TRUE(ClearAt(layer.displayed, width - 1, height - 1)) << "the layer shows through where its picture does";

        // The page with the picture and without it, at its own size and as the screen shows it.
        struct Pages {
            CZVImage with, without;
            POINT origin;
            float scale;
        };
        std::vector<Pages> pages;
        const bool reduced = view.doc.zoom < 1.0f;
        for (const bool screen : {false, true}) {
            if (screen && !reduced)
                continue;
            Pages drawn;
            const auto compose = [&](CZVImage& into) {
                if (screen) {
                    view.doc.RebuildScaledComposite();
                    into.Copy(view.doc.scaledComposite);
                } else {
                    view.doc.RebuildComposite();
                    into.Copy(view.doc.composite);
                }
            };
            compose(drawn.with);
            layer.visible = 0;
            compose(drawn.without);
            layer.visible = 1;
            compose(drawn.with);
            ASSERT_TRUE(drawn.with.IsValid() && drawn.without.IsValid());
            const ZVPOINTF base = view.doc.layers.layers[0].location;
            drawn.origin = screen ? ScaledCompositeOffset(layer.drawOrigin, base)
                                  : CompositeOffset(layer.drawOrigin, base, view.doc.canvasRect, view.doc.zoom);
            drawn.scale = screen ? view.doc.zoom : 1.0f;
            pages.push_back(std::move(drawn));
        }
        // Page points past the box's lower right corner, inside the box's shadow, whose shadow
        // comes from picture pixels with nothing but clear ones for a good way round.
        const double scale = double(original.GetWidth()) / width;
        const long reach = 26;
        int checked = 0;
        for (long d = 1; d < layer.shadowOffsetX && d < layer.shadowOffsetY; ++d) {
            const long x = width - 1 + d, y = height - 1 + d;
            const long fromX = x - layer.shadowOffsetX, fromY = y - layer.shadowOffsetY;
            bool clear = true;
            for (long v = -reach; v <= reach && clear; v += 2)
                for (long u = -reach; u <= reach && clear; u += 2)
                    clear = ClearAt(original, long((fromX + u) * scale), long((fromY + v) * scale));
            if (!clear)
                continue;
            for (Pages& drawn : pages) {
                const long px = drawn.origin.x + long(float(x) * drawn.scale);
                const long py = long(drawn.with.GetHeight()) - 1 - (drawn.origin.y + long(float(y) * drawn.scale));
                if (px < 0 || py < 0 || px >= long(drawn.with.GetWidth()) || py >= long(drawn.with.GetHeight()))
                    continue;
                ++checked;
                const RGBQUAD shown = drawn.with.GetPixelColor(px, py, false), bare = drawn.without.GetPixelColor(px, py, false);
                EXPECT_LE(std::abs(int(shown.rgbRed) - bare.rgbRed) + std::abs(int(shown.rgbGreen) - bare.rgbGreen) +
                              std::abs(int(shown.rgbBlue) - bare.rgbBlue),
                          12)
                    << "the scene below-right of the picture's box, " << d << " pixels out"
                    << (drawn.scale < 1.0f ? ", as the screen shows it" : "");
            }
        }
        EXPECT_GT(checked, 3) << "points below-right of the box were looked at";
    }
}

// On a page of empty slots none of which was clicked, Paste fills the first slot, as a drop
// does, and marks the page.
TEST_F(PageCommandsTest, PasteWithNoSlotClickedFillsTheFirstEmptySlot)
{
    CMainFramePage* frame = OpenPage(BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE, {});
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(2, frame->pages.GetPictureCount());
    ASSERT_FALSE(frame->pages.HasAnyPicture());
    frame->pages.SetCurrentIndex(-1);
    CZVImage picture;
    ASSERT_TRUE(picture.LoadFile(Sample(L"Lakeside.jpg").c_str()));
    const ClipboardWrite written = WriteClipboardPicture(frame->m_hWnd, picture, false);
    ASSERT_TRUE(written.opened && written.failedSets == 0);
    frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
    WaitForPage(*frame);
    EXPECT_EQ(1, frame->modified);
    PagePicture first, second;
    ASSERT_TRUE(frame->pages.GetPicture(0, first));
    ASSERT_TRUE(frame->pages.GetPicture(1, second));
    EXPECT_TRUE(first.hasPicture);
    EXPECT_FALSE(second.hasPicture);
    ASSERT_TRUE(first.image);
    EXPECT_EQ(picture.GetWidth(), first.image->GetWidth());
    EXPECT_EQ(0, frame->pages.GetCurrentIndex());
}

// Deleting the current picture, by page kind, the view's current layer kind and the slots. A text
// or a material goes as a layer alone; a selected slot keeps its place with its placeholder; any
// other picture leaves the model and its layer goes, and with the last picture of a page without
// slots the source list's picture buttons go grey. Whatever picture goes, nothing holds it any
// more, the source list's thumbnail included.
TEST_F(PageLayerRoutesTest, DeleteTableByPageLayerAndSlot)
{
    // None: a layout without slots (a free scene, or a scene or template whose slots file is
    // missing) holding picture A alone. Filled: a picture in every slot, the first slot selected.
    // Overfull: one picture more than the slots; with the first slot's layer selected the view
    // counts no slot as selected, so its picture leaves and the others move up.
    // Transparent: a scene drawing a copy of its background over its three filled slots, a layer
    // nobody can select; deleting the text above it leaves the selection on the slot below it,
    // and a second Delete acts on that slot alone.
    enum class Slots { None, Filled, Overfull, Transparent };
    const std::wstring page = BinDir() + L"\\Data\\Page\\";
    const std::wstring pictures[] = {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"),
                                     Sample(L"Badge.png")};   // A, B, C, D
    struct Layout {
        int32_t kind;
        Slots slots;
        std::wstring path;
        size_t pictures;
    };
    const Layout layouts[] = {
        {PAGE_FREE_SCENE, Slots::None, page + L"FreeScene\\Sand.webp", 1},
        {PAGE_SCENE, Slots::None, LayoutWithoutSlots(PAGE_SCENE), 1},
        {PAGE_TEMPLATE, Slots::None, LayoutWithoutSlots(PAGE_TEMPLATE), 1},
        {PAGE_SCENE, Slots::Filled, page + L"Scene\\Classic.jpg", 3},   // three slots
        {PAGE_TEMPLATE, Slots::Filled, page + L"Template\\SideBySide.jpg", 2},   // two slots
        {PAGE_SCENE, Slots::Overfull, page + L"Scene\\Classic.jpg", 4},
        {PAGE_TEMPLATE, Slots::Overfull, page + L"Template\\SideBySide.jpg", 3},
        {PAGE_SCENE, Slots::Transparent, page + L"Scene\\Window.png", 3},   // three slots
    };
    struct Case {
        int32_t kind;
        Slots slots;
        int layerKind;        // the view's current layer kind when the delete comes
        const char* left;     // the pictures left, by letter; _ a placeholder
        int gone;             // the kind of the layer deleted; 0 none
        const char* buttons;  // 7007, 7009, 7010, 7011: + enabled, - disabled, h hidden
    };
    const Case cases[] = {
        {PAGE_FREE_SCENE, Slots::None, 1, "", 1, "----"},
        {PAGE_FREE_SCENE, Slots::None, 4, "", 1, "----"},
        {PAGE_FREE_SCENE, Slots::None, 2, "A", 2, "++++"},
        {PAGE_FREE_SCENE, Slots::None, 6, "A", 6, "++++"},
        {PAGE_SCENE, Slots::None, 1, "", 1, "----"},
        {PAGE_SCENE, Slots::None, 4, "", 1, "----"},
        {PAGE_SCENE, Slots::None, 2, "A", 2, "++++"},
        {PAGE_SCENE, Slots::None, 6, "A", 6, "++++"},
        {PAGE_TEMPLATE, Slots::None, 1, "", 1, "----"},
        {PAGE_TEMPLATE, Slots::None, 4, "", 1, "----"},
        {PAGE_TEMPLATE, Slots::None, 2, "A", 2, "++++"},
        {PAGE_TEMPLATE, Slots::None, 6, "A", 6, "++++"},
        {PAGE_SCENE, Slots::Filled, 1, "_BC", 0, "+hhh"},
        {PAGE_SCENE, Slots::Filled, 4, "_BC", 0, "+hhh"},
        {PAGE_SCENE, Slots::Filled, 2, "ABC", 2, "+hhh"},
        {PAGE_SCENE, Slots::Filled, 6, "ABC", 6, "+hhh"},
        {PAGE_TEMPLATE, Slots::Filled, 1, "_B", 0, "+hhh"},
        {PAGE_TEMPLATE, Slots::Filled, 4, "_B", 0, "+hhh"},
        {PAGE_TEMPLATE, Slots::Filled, 2, "AB", 2, "+hhh"},
        {PAGE_TEMPLATE, Slots::Filled, 6, "AB", 6, "+hhh"},
        {PAGE_SCENE, Slots::Overfull, 1, "BCD", 0, "+hhh"},
        {PAGE_SCENE, Slots::Overfull, 4, "BCD", 0, "+hhh"},
        {PAGE_SCENE, Slots::Overfull, 2, "ABCD", 2, "+hhh"},
        {PAGE_SCENE, Slots::Overfull, 6, "ABCD", 6, "+hhh"},
        {PAGE_TEMPLATE, Slots::Overfull, 1, "BC", 0, "+hhh"},
        {PAGE_TEMPLATE, Slots::Overfull, 4, "BC", 0, "+hhh"},
        {PAGE_TEMPLATE, Slots::Overfull, 2, "ABC", 2, "+hhh"},
        {PAGE_TEMPLATE, Slots::Overfull, 6, "ABC", 6, "+hhh"},
        {PAGE_SCENE, Slots::Transparent, 1, "_BC", 0, "+hhh"},
        {PAGE_SCENE, Slots::Transparent, 2, "ABC", 2, "+hhh"},
        {PAGE_SCENE, Slots::Transparent, 6, "ABC", 6, "+hhh"},
    };
    const auto buttons = [](CMainFramePage& frame) {
        std::string states;
        for (UINT id : {SRCLV_CMD_CLEAR_ALL, SRCLV_CMD_SHADOW, SRCLV_CMD_OUTLINE, SRCLV_CMD_CLEAR_FRAME}) {
            const CPLVToolBarButton* button = frame.sourceBar.m_wndList.FindButton(id);
            states += !button ? '?' : button->state == KQBT_DISABLED ? '-' : button->state == KQBT_HIDDEN ? 'h' : '+';
        }
        return states;
    };
    const auto layersOf = [](CMainFramePage& frame) {
        std::map<int, int> count;
        for (const CLayerInfo& layer : frame.view.doc.layers.layers)
            ++count[layer.type];
        return count;
    };
    for (const Case& c : cases) {
        static const char* const kSlotsNames[] = {"none", "filled", "overfull", "transparent"};
        SCOPED_TRACE(testing::Message() << "page kind " << c.kind << ", slots " << kSlotsNames[int(c.slots)] << ", layer kind "
                                        << c.layerKind);
        const Layout* layout = std::find_if(std::begin(layouts), std::end(layouts),
                                            [&](const Layout& l) { return l.kind == c.kind && l.slots == c.slots; });
        ASSERT_NE(std::end(layouts), layout);
        // One frame for every case, emptied: no pictures and no layers above the background.
        if (CMainFramePage* last = app->m_pPageFrame) {
            last->pages.StopSlotThreads();
            last->pages.Clear();
            last->view.RestoreUpperLayers({});
        }
        CMainFramePage* frame = OpenPage(layout->path, c.kind, {pictures, pictures + layout->pictures});
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(c.slots == Slots::None, frame->view.HasNoTemplate());
        CWordArtInfo style;
        style.m_strText = L"Hello";
        ASSERT_TRUE(frame->view.AddTextLayer(style));
        const int text = frame->view.GetLayerCount() - 1;
        ASSERT_TRUE(frame->view.AddImageLayer(Sample(L"Badge.png").c_str()));
        const int material = frame->view.GetLayerCount() - 1;
        frame->RefreshSourceList();
        PumpPending();

        std::vector<std::shared_ptr<const CKQImageFile>> before;
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i)
            before.push_back(PictureOf(*frame, i));
        ASSERT_EQ(layout->pictures, before.size());
        ASSERT_EQ(frame->pages.GetPictureCount(), frame->sourceBar.m_wndList.GetItemCount());
        EXPECT_EQ(c.slots == Slots::None ? "++++" : "+hhh", buttons(*frame));
        const std::map<int, int> layersBefore = layersOf(*frame);
        const std::weak_ptr<const CKQImageFile> first = before[0];

        frame->pages.SetCurrentIndex(0);
        frame->view.SetSelectedLayer(c.layerKind == 2 ? text : c.layerKind == 6 ? material : 1);
        frame->view.SetCurrentLayerKind(c.layerKind);
        EXPECT_EQ(c.slots != Slots::None && c.slots != Slots::Overfull && c.layerKind != 2 && c.layerKind != 6,
                  frame->view.IsSlotLayerSelected());
        const CZVImage slotBefore = frame->view.doc.layers.layers[1].source;
        frame->DeleteCurrentPicture();
        WaitForPage(*frame);
        if (c.left[0] == '_') {
            // The slot shows its placeholder, as the lists do, not the picture gone.
            ASSERT_EQ(LAYER_SLOT_PICTURE, frame->view.doc.layers.layers[1].type);
            EXPECT_FALSE(SamePicturePixels(frame->view.doc.layers.layers[1].source, slotBefore)) << "the slot still shows A";
        }

        EXPECT_EQ(1, frame->modified);
        std::string left;
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
            PagePicture picture;
            ASSERT_TRUE(frame->pages.GetPicture(i, picture));
            const auto found = std::find(before.begin(), before.end(), picture.image);
            left += !picture.hasPicture ? '_' : found == before.end() ? '?' : char('A' + (found - before.begin()));
        }
        EXPECT_EQ(c.left, left);
        std::map<int, int> layersAfter = layersOf(*frame);
        std::map<int, int> expected = layersBefore;
        if (c.gone)
            --expected[c.gone];
        for (int kind : {1, 2, 4, 6})
            EXPECT_EQ(expected[kind], layersAfter[kind]) << "layers of kind " << kind;
        EXPECT_EQ(c.buttons, buttons(*frame));
        // The list shows the model as it is now; a picture deleted is held by nobody.
        EXPECT_EQ(frame->pages.GetPictureCount(), frame->sourceBar.m_wndList.GetItemCount());
        // Whatever is selected now is a layer a click could select, never the overlay.
        const CLayerInfo* selected = frame->view.doc.layers.GetCurrentLayer();
        EXPECT_TRUE(!selected || selected->type != LAYER_PAGE_OVERLAY) << "the overlay is selected";
        if (c.slots == Slots::Transparent && c.layerKind == 2) {
            // The text lay just above the overlay: the selection went down to the last slot, and
            // the next Delete empties that slot alone, the others kept.
            EXPECT_EQ(3, frame->view.doc.layers.currentId);
            frame->DeleteCurrentPicture();
            WaitForPage(*frame);
            std::string second;
            for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
                PagePicture picture;
                ASSERT_TRUE(frame->pages.GetPicture(i, picture));
                const auto found = std::find(before.begin(), before.end(), picture.image);
                second += !picture.hasPicture ? '_' : found == before.end() ? '?' : char('A' + (found - before.begin()));
            }
            EXPECT_EQ("AB_", second);
            EXPECT_EQ(1, layersOf(*frame)[LAYER_PAGE_OVERLAY]);
        }
        before.clear();
        EXPECT_EQ(std::strchr(c.left, 'A') == nullptr, first.expired());
    }
}

// A slot of a layout holding more pictures than slots, deleted or cut: its picture leaves the
// page, the screen and the file saved, the later pictures move up a slot each, and the pictures
// before it keep their crops. A cut picture is on the clipboard whole.
TEST_F(PageCommandsTest, ASlotOfAnOverfullLayoutGoesWithItsPicture)
{
    const std::wstring page = BinDir() + L"\\Data\\Page\\";
    const std::wstring files[] = {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"),
                                  Sample(L"Badge.png")};   // A B C D
    struct Case {
        const char* name;
        std::wstring layout;
        int32_t kind;
        size_t pictures;   // one more than the slots
        bool cut;
        const char* left;
    };
    const Case cases[] = {
        {"scene, Delete", page + L"Scene\\Classic.jpg", PAGE_SCENE, 4, false, "ACD"},
        {"scene, Cut", page + L"Scene\\Classic.jpg", PAGE_SCENE, 4, true, "ACD"},
        {"template, Delete", page + L"Template\\SideBySide.jpg", PAGE_TEMPLATE, 3, false, "AC"},
        {"template, Cut", page + L"Template\\SideBySide.jpg", PAGE_TEMPLATE, 3, true, "AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePage();
        CMainFramePage* frame = OpenPage(c.layout, c.kind, {files, files + c.pictures});
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(int(c.pictures), frame->pages.GetPictureCount());
        ASSERT_EQ(int(c.pictures) - 1, frame->view.GetSlotCount());
        // The first slot shows the left half of its picture, which no fit gives.
        PagePicture fitted;
        ASSERT_TRUE(frame->pages.GetPicture(0, fitted));
        CRotateTracker half = fitted.frame;
        for (int i : {1, 2})
            half.points[i].x = (half.points[0].x + half.points[i].x) / 2;
        SelectSlot(*frame, 0);
        ASSERT_TRUE(frame->pages.SetCurrentFrame(half));
        frame->pages.QueuePicture(0);
        WaitForPage(*frame);
        PagePicture second;
        ASSERT_TRUE(frame->pages.GetPicture(1, second));
        ASSERT_TRUE(second.image);
        const SIZE secondSize = {long(second.image->GetWidth()), long(second.image->GetHeight())};

        SelectSlot(*frame, 1);
        ASSERT_FALSE(frame->view.IsSlotLayerSelected());
        if (c.cut)
            frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
        else
            frame->DeleteCurrentPicture();
        WaitForPage(*frame);

        EXPECT_EQ(1, frame->modified);
        std::string left;
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
            PagePicture picture;
            ASSERT_TRUE(frame->pages.GetPicture(i, picture));
            const auto file = std::find(std::begin(files), std::end(files), picture.path);
            left += file == std::end(files) ? '?' : char('A' + (file - files));
        }
        EXPECT_EQ(c.left, left);
        EXPECT_EQ(frame->pages.GetPictureCount(), frame->sourceBar.m_wndList.GetItemCount());
        PagePicture first;
        ASSERT_TRUE(frame->pages.GetPicture(0, first));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(half.points[i].x, first.frame.points[i].x) << "the first slot's crop, corner " << i;
            EXPECT_EQ(half.points[i].y, first.frame.points[i].y) << "the first slot's crop, corner " << i;
        }
        if (c.cut) {
            const SIZE copied = ClipboardPictureSize();
            EXPECT_EQ(secondSize.cx, copied.cx);
            EXPECT_EQ(secondSize.cy, copied.cy);
        }
        // Each slot shows, and the file saved holds, what the page laid out afresh shows.
        const std::wstring project = Path(L"overfull.kqd");
        ASSERT_TRUE(frame->WritePage(project));
        m_copies.push_back(project);
        CLayerDocument read;
        ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
        const int slots = frame->view.GetSlotCount();
        std::vector<CZVImage> shown;
        for (int slot = 0; slot < slots; ++slot)
            shown.push_back(frame->view.doc.layers.layers[size_t(slot) + 1].source);
        frame->pages.QueueAllPictures();
        WaitForPage(*frame);
        for (int slot = 0; slot < slots; ++slot) {
            const CZVImage& fresh = frame->view.doc.layers.layers[size_t(slot) + 1].source;
            EXPECT_TRUE(SamePicturePixels(fresh, shown[size_t(slot)])) << "slot " << slot << " on screen";
            ASSERT_LT(size_t(slot) + 1, read.layers.layers.size());
            EXPECT_TRUE(SamePicturePixels(fresh, read.layers.layers[size_t(slot) + 1].source)) << "slot " << slot << " saved";
        }
    }
}

// Holds the page's render pass before one of its jobs (the `at`-th job the worker reaches from
// now on) until it is released or the pass is told to stop, as a slow picture would.
class PassHold {
public:
    PassHold(CPagesManage& pages, int at) : m_pages(pages), m_at(at)
    {
        m_pages.beforeRender = [this](uint32_t) {
            if (m_seen++ != m_at)
                return;
            m_reached = true;
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_released && !m_pages.StopRequested())
                m_wake.wait_for(lock, std::chrono::milliseconds(5));
        };
    }
    ~PassHold()
    {
        Release();
        m_pages.StopSlotThreads();
        m_pages.beforeRender = nullptr;
    }
    bool WaitReached() { return PumpUntil([this] { return m_reached.load(); }, 30000); }
    void Release()
    {
        m_released = true;
        m_wake.notify_all();
    }

private:
    CPagesManage& m_pages;
    const int m_at;
    std::atomic<int> m_seen{0};
    std::atomic<bool> m_reached{false}, m_released{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

// A page laid out anew with a picture chosen keeps that picture chosen while its layer waits in
// a hidden stand-in: the hidden layer is not what is selected, the Image bar shows the picture
// and the commands take it, and its layer is selected once it goes in.
TEST_F(PageLayerRoutesTest, APictureChosenBeforeANewLayoutStaysChosenWhileItsLayerWaits)
{
    const std::wstring sand = BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp";
    CMainFramePage* frame = OpenPage(sand, PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")});
    ASSERT_NE(nullptr, frame);
    CPageView& view = frame->view;
    const int chosen = 2;
    const uint32_t id = frame->pages.GetPictureId(chosen);
    view.SetSelectedLayer(view.LayerOfPicture(chosen));
    ASSERT_TRUE(frame->sourceBar.m_wndList.OnItemClicked(chosen));
    PumpPending();
    {
        // The first free scene after the scenes are read again lays the page out anew.
        PassHold hold(frame->pages, 0);
        CKQSceneListView& scenes = LoadedSceneList(*frame);
        scenes.OnItemClicked(SceneIndex(scenes, L"WoodenTable"));
        ASSERT_TRUE(hold.WaitReached());
        PumpPending();
        const CLayerInfo* selected = view.doc.layers.currentId > 0 ? view.doc.layers.GetCurrentLayer() : nullptr;
        EXPECT_TRUE(!selected || selected->visible) << "a hidden stand-in is selected";
        EXPECT_EQ(id, view.SelectedPictureId());
        EXPECT_EQ(chosen, frame->pages.GetCurrentIndex());
        EXPECT_TRUE(frame->imageBar.m_wndShots.ShowsSource(frame->pages.GetCurrentImage().get())) << "the Image bar";
    }
    WaitForPage(*frame);
    EXPECT_EQ(view.LayerOfPicture(frame->pages.FindPictureById(id)), view.doc.layers.currentId) << "selected once laid in";
}

// An action that stops a render pass midway (a drop, Duplicate, Delete, Cut, ×, another free
// scene, a picture added while the page is laid out anew, Random permutation cancelled, a layout
// that does not open or has not arrived) leaves no picture without its layer: what the pass had
// not laid in is rendered after it, in its order, the pictures the jobs name follow the pictures
// removed meanwhile, a Save at once writes the page whole, and every layer shows its own picture.
// A layout that does not open leaves the page its slots and marks nothing. A picture rendered
// again (or swapped) before its first layer arrives still gets one layer.
TEST_F(PageCommandsTest, APassCutShortLeavesNoPictureOut)
{
    // A picture of its own shape (3 : 1) beside the samples' 3 : 2, 4 : 5 and 1 : 1.
    const std::wstring wide = Path(L"wide.png");
    {
        CZVImage picture;
        ASSERT_TRUE(picture.Create(300, 100, 24));
        picture.SetRectColor(RECT{0, 0, 300, 100}, RGBQUAD{40, 160, 90, 0});
        ASSERT_TRUE(picture.SaveFile(wide.c_str(), CXIMAGE_FORMAT_PNG));
        m_copies.push_back(wide);
    }
    const std::wstring files[] = {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Badge.png"), wide};   // A B C W
    enum class Route {
        DropOnFullScene,
        DeleteOverfull,
        Duplicate,
        AnotherFreeScene,
        DeleteLaidIn,
        CutLaidIn,
        CrossUnlaid,
        AddDuringRelayout,
        RandomCancelled,
        DamagedLayout,
        LayoutDownloading,
        DamagedFreeScene,
        RenderAgainUnlaid,
        SwapUnlaid,
    };
    struct Case {
        const char* name;
        Route route;
        bool free;
        int laidFirst;     // pictures laid in before the pass
        int added;         // the pictures the held pass renders; none: the page laid out anew
        int holdAt;        // the job held
        const char* left;  // the pictures the page holds at the end, by letter
    };
    const Case cases[] = {
        {"a drop on a full scene", Route::DropOnFullScene, false, 0, 3, 1, "ABCW"},
        {"Delete on an overfull scene", Route::DeleteOverfull, false, 0, 4, 0, "ABW"},
        {"Duplicate", Route::Duplicate, true, 0, 3, 1, "ABCd"},
        {"another free scene", Route::AnotherFreeScene, true, 0, 3, 1, "ABC"},
        {"Delete of a laid-in picture", Route::DeleteLaidIn, true, 2, 2, 0, "BCW"},
        {"Cut of a laid-in picture", Route::CutLaidIn, true, 2, 2, 0, "BCW"},
        {"x on a picture not laid in", Route::CrossUnlaid, true, 2, 2, 0, "ABC"},
        {"a picture added while the page is laid out anew", Route::AddDuringRelayout, true, 3, 0, 1, "ABCW"},
        {"Random permutation cancelled, a text among the pictures", Route::RandomCancelled, true, 3, 0, 1, "ABC"},
        {"a layout that does not open", Route::DamagedLayout, false, 0, 3, 1, "ABC"},
        {"a layout still downloading", Route::LayoutDownloading, false, 0, 3, 1, "ABC"},
        {"a free scene that does not open, after another", Route::DamagedFreeScene, true, 0, 3, 1, "ABC"},
        {"a picture not laid in rendered again", Route::RenderAgainUnlaid, true, 0, 3, 1, "ABC"},
        {"two pictures not laid in swapped", Route::SwapUnlaid, true, 0, 3, 1, "ACB"},
    };
    // A copy of the layouts' folders where one scene and one free scene are damaged.
    const std::wstring damagedRoot = Path(L"Data");
    for (const wchar_t* kind : {L"Scene", L"FreeScene"}) {
        const std::wstring from = BinDir() + L"\\Data\\Page\\" + kind + L"\\";
        const std::wstring to = damagedRoot + L"\\Page\\" + kind + L"\\";
        ::CreateDirectoryW(damagedRoot.c_str(), nullptr);
        ::CreateDirectoryW((damagedRoot + L"\\Page").c_str(), nullptr);
        ::CreateDirectoryW(to.c_str(), nullptr);
        WIN32_FIND_DATAW found = {};
        const HANDLE search = ::FindFirstFileW((from + L"*").c_str(), &found);
        ASSERT_NE(INVALID_HANDLE_VALUE, search);
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            ASSERT_TRUE(::CopyFileW((from + found.cFileName).c_str(), (to + found.cFileName).c_str(), FALSE));
            m_copies.push_back(to + found.cFileName);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        FILE* damaged = _wfopen((to + (std::wstring(kind) == L"Scene" ? L"Chat.jpg" : L"Linen.webp")).c_str(), L"wb");
        ASSERT_NE(nullptr, damaged);
        fputs("not a picture", damaged);
        fclose(damaged);
    }
    const auto damagedList = [&](CMainFramePage& frame, int32_t kind, const wchar_t* name) {
        CKQSceneListView& list = frame.methodBar.List(kind);
        list.SetResRoot(damagedRoot.c_str());
        list.ReloadScenes();
        list.WaitFolderWorker();
        return std::make_pair(&list, SceneIndex(list, name));
    };
    const auto shippedList = [](CKQSceneListView& list) {
        list.SetResRoot((BinDir() + L"\\Data").c_str());
        list.ReloadScenes();
        list.WaitFolderWorker();
    };
    const auto aspect = [](const CZVImage& image) { return double(image.GetWidth()) / double(std::max<DWORD>(image.GetHeight(), 1)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (CMainFramePage* last = app->m_pPageFrame) {
            last->pages.StopSlotThreads();
            last->pages.Clear();
            last->view.RestoreUpperLayers({});
        }
        CMainFramePage* frame = nullptr;
        if (c.free) {
            frame = OpenPage(BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp", PAGE_FREE_SCENE, {});
            ASSERT_NE(nullptr, frame);
            CKQSceneListView& list = LoadedSceneList(*frame);
            frame->methodBar.SelectTab(PAGE_FREE_SCENE);
            ASSERT_GE(SceneIndex(list, L"Sand"), 0);
            list.OnItemClicked(SceneIndex(list, L"Sand"));
            WaitForPage(*frame);
        } else {
            frame = OpenPage(BinDir() + L"\\Data\\Page\\Scene\\Classic.jpg", PAGE_SCENE, {});   // three slots
            ASSERT_NE(nullptr, frame);
        }
        if (c.laidFirst > 0) {
            frame->AddPictureFiles({files, files + c.laidFirst});
            WaitForPage(*frame);
        }
        if (c.route == Route::RandomCancelled) {
            // A text moved down between the pictures: the layers go out of the pictures' order.
            CWordArtInfo style;
            style.m_strText = L"Between";
            ASSERT_TRUE(frame->view.AddTextLayer(style));
            frame->view.SetSelectedLayer(frame->view.GetLayerCount() - 1);
            ASSERT_TRUE(frame->view.MoveCurrentLayer(false));
            ASSERT_EQ(LAYER_TEXT, frame->view.doc.layers.layers[size_t(c.laidFirst)].type);
        }
        CLayerDocument read;
        {
            PassHold hold(frame->pages, c.holdAt);
            // The dialog of the random placement starts its own pass.
            if (c.route != Route::RandomCancelled) {
                if (c.added > 0)
                    frame->AddPictureFiles({files + c.laidFirst, files + c.laidFirst + c.added});
                else
                    frame->ReloadTemplate();
                ASSERT_TRUE(hold.WaitReached()) << "the pass runs";
            }
            const auto selectFree = [&](int index) {
                PagePicture picture;
                ASSERT_TRUE(frame->pages.GetPicture(index, picture));
                const int layer = frame->view.LayerOfPicture(index);
                ASSERT_GE(layer, 1) << "the picture is laid in";
                frame->pages.SetCurrentIndex(index);
                frame->view.SetSelectedLayer(layer);
                frame->view.SetCurrentLayerKind(1);
            };
            switch (c.route) {
            case Route::DropOnFullScene: frame->view.OnDropFile(wide.c_str()); break;
            case Route::DeleteOverfull:
                // The third picture, in the last slot; with the page overfull no slot counts as selected.
                frame->view.SetSelectedLayer(3);
                frame->view.SetCurrentLayerKind(1);
                frame->pages.SetCurrentIndex(2);
                ASSERT_FALSE(frame->view.IsSlotLayerSelected());
                frame->DeleteCurrentPicture();
                break;
            case Route::Duplicate:
                frame->view.LayInResults();   // the first picture's layer
                selectFree(0);
                frame->view.DuplicateCurrentLayer();
                break;
            case Route::AnotherFreeScene: {
                CKQSceneListView& list = frame->methodBar.List(PAGE_FREE_SCENE);
                ASSERT_GE(SceneIndex(list, L"Studio"), 0);
                list.OnItemClicked(SceneIndex(list, L"Studio"));
                break;
            }
            case Route::DeleteLaidIn:
                selectFree(0);
                frame->DeleteCurrentPicture();
                break;
            case Route::CutLaidIn:
                selectFree(0);
                frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
                break;
            case Route::CrossUnlaid: frame->DeletePictureWithoutLayer(3); break;
            case Route::AddDuringRelayout: frame->AddPictureFiles({wide}); break;
            case Route::RenderAgainUnlaid: frame->pages.QueuePicture(2); break;
            case Route::SwapUnlaid: frame->pages.SwapPictures(1, 2); break;
            case Route::RandomCancelled: {
                ::KillTimer(nullptr, m_boxTimer);
                {
                    testsupport::ModalStep permute([&](HWND dialog) {
                        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_POSITION_PERMUTATION, BN_CLICKED), 0);
                        EXPECT_TRUE(hold.WaitReached()) << "the pass the dialog started runs";
                        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                        return true;
                    });
                    frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_RANDOM);
                    EXPECT_TRUE(permute.Done());
                }
                m_boxTimer = ::SetTimer(nullptr, 0, 50, AnswerMessageBoxes);
                break;
            }
            case Route::DamagedLayout:
            case Route::LayoutDownloading: {
                const auto [list, broken] = damagedList(*frame, PAGE_SCENE, L"Chat");
                ASSERT_GE(broken, 0);
                frame->modified = 0;
                if (c.route == Route::DamagedLayout) {
                    list->OnItemClicked(broken);
                } else {
                    // The download fails later: the page stops waiting.
                    list->ShowResContent(broken, false);
                    list->SendMessage(WM_SCENE_DOWNLOAD_FAILED, WPARAM(broken));
                }
                shippedList(*list);
                EXPECT_EQ(0, frame->modified) << "no layout was taken";
                break;
            }
            case Route::DamagedFreeScene: {
                const auto [list, broken] = damagedList(*frame, PAGE_FREE_SCENE, L"Linen");
                ASSERT_GE(broken, 0);
                frame->modified = 0;
                list->OnItemClicked(broken);
                shippedList(*list);
                EXPECT_EQ(0, frame->modified) << "no layout was taken";
                // The page keeps its layout: laid out anew, it shows the scene it had.
                EXPECT_NE(std::wstring::npos, frame->view.GetTemplateName().find(L"Sand"));
                break;
            }
            }
            hold.Release();
            // Saved at once: the file holds the page whole.
            const std::wstring project = Path(L"cut-short.kqd");
            ASSERT_TRUE(frame->WritePage(project));
            m_copies.push_back(project);
            ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
        }
        WaitForPage(*frame);
        // What the page holds, by file: each picture once, in its order (d: the duplicate).
        std::string left;
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
            PagePicture picture;
            ASSERT_TRUE(frame->pages.GetPicture(i, picture));
            const auto file = std::find(std::begin(files), std::end(files), picture.path);
            left += picture.path.empty() ? 'd' : file == std::end(files) ? '?' : file == std::end(files) - 1 ? 'W' : char('A' + (file - files));
        }
        EXPECT_EQ(c.left, left);
        const std::vector<CLayerInfo>& layers = frame->view.doc.layers.layers;
        if (c.free) {
            // Every picture has a layer of its own, which shows that picture (its shape tells).
            int pictureLayers = 0;
            for (const CLayerInfo& layer : layers)
                pictureLayers += layer.type == LAYER_IMAGE ? 1 : 0;
            EXPECT_EQ(frame->pages.GetPictureCount(), pictureLayers);
            std::vector<int> ids;
            for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
                PagePicture picture;
                ASSERT_TRUE(frame->pages.GetPicture(i, picture));
                const int shownBy = frame->view.LayerOfPicture(i);
                ASSERT_GE(shownBy, 1) << "picture " << i << " has a layer";
                ASSERT_LT(size_t(shownBy), layers.size());
                const CLayerInfo& layer = layers[size_t(shownBy)];
                ASSERT_EQ(LAYER_IMAGE, layer.type) << "picture " << i;
                ASSERT_TRUE(picture.image);
                EXPECT_NEAR(aspect(*picture.image), aspect(layer.source), 0.05) << "picture " << i << " shows in its layer";
                ids.push_back(shownBy);
            }
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end())) << "each layer shows one picture";
            int saved = 0;
            for (const CLayerInfo& layer : read.layers.layers)
                saved += layer.type == LAYER_IMAGE ? 1 : 0;
            EXPECT_EQ(frame->pages.GetPictureCount(), saved) << "every picture is saved";
        } else {
            // The page keeps its slots, each showing its picture as the page laid out afresh
            // shows it.
            const int slots = frame->view.GetSlotCount();
            EXPECT_EQ(3, slots);
            for (int slot = 0; slot < slots; ++slot)
                EXPECT_TRUE(layers[size_t(slot) + 1].visible) << "slot " << slot << " is laid in";
            std::vector<CZVImage> shown;
            for (int slot = 0; slot < slots; ++slot) {
                ASSERT_LT(size_t(slot) + 1, layers.size());
                shown.push_back(layers[size_t(slot) + 1].source);
            }
            frame->pages.QueueAllPictures();
            WaitForPage(*frame);
            for (int slot = 0; slot < slots; ++slot) {
                const CZVImage& fresh = frame->view.doc.layers.layers[size_t(slot) + 1].source;
                EXPECT_TRUE(SamePicturePixels(fresh, shown[size_t(slot)])) << "slot " << slot << " on screen";
                ASSERT_LT(size_t(slot) + 1, read.layers.layers.size());
                EXPECT_TRUE(SamePicturePixels(fresh, read.layers.layers[size_t(slot) + 1].source)) << "slot " << slot << " saved";
            }
        }
    }
}

// The layout tab clicked without choosing a layout leaves the page shown as it is: deleting a
// template's slot picture keeps the slot with its placeholder.
TEST_F(PageCommandsTest, DeleteGoesByThePageShownNotTheTabClicked)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    frame->methodBar.SelectTab(PAGE_FREE_SCENE);
    ASSERT_EQ(PAGE_FREE_SCENE, frame->pageKind);
    ASSERT_EQ(PAGE_TEMPLATE, frame->view.GetViewPageKind());
    const auto kept = PictureOf(*frame, 1);
    SelectSlot(*frame, 0);
    frame->DeleteCurrentPicture();
    WaitForPage(*frame);
    ASSERT_EQ(2, frame->pages.GetPictureCount());
    PagePicture first;
    ASSERT_TRUE(frame->pages.GetPicture(0, first));
    EXPECT_FALSE(first.hasPicture);
    EXPECT_EQ(kept, PictureOf(*frame, 1));

    // Clear all after the tab click empties the template shown: every slot shows its placeholder
    // again, a picture added later is rendered into the first slot, and a save carries no
    // placeholder.
    frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_CLEAR_ALL);
    WaitForPage(*frame);
    ASSERT_EQ(2, frame->pages.GetPictureCount());
    EXPECT_FALSE(frame->pages.HasAnyPicture());
    ASSERT_EQ(3, frame->view.GetLayerCount());
    for (int layer : {1, 2})
        EXPECT_EQ(LAYER_SLOT_PICTURE, frame->view.doc.layers.layers[size_t(layer)].type) << layer;
    frame->AddPictureFiles({Sample(L"Lakeside.jpg")});
    WaitForPage(*frame);
    PagePicture added;
    ASSERT_TRUE(frame->pages.GetPicture(0, added));
    EXPECT_TRUE(added.hasPicture);
    ASSERT_EQ(3, frame->view.GetLayerCount());
    const std::vector<CLayerInfo>& layers = frame->view.doc.layers.layers;
    EXPECT_FALSE(SamePicturePixels(layers[1].source, layers[2].source));   // a picture, not a placeholder
    const std::wstring project = Path(L"cleared.kqd");
    ASSERT_TRUE(frame->WritePage(project));
    CLayerDocument read;
    ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
    EXPECT_EQ(2u, read.layers.layers.size());   // the page and the picture's slot
    ::DeleteFileW(project.c_str());
}

// On a page without slots the pictures follow their layers: deleting one from the source list
// takes its own layer, the layers above it move down with their pictures, and a picture moved
// above a text is still found by its layer, on a free page as on a scene or template whose slots
// file is missing.
TEST_F(PageCommandsTest, SourceListDeleteTakesThePictureWhereverItsLayerWent)
{
    const std::pair<std::wstring, int32_t> layouts[] = {{BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp", PAGE_FREE_SCENE},
                                                        {LayoutWithoutSlots(PAGE_SCENE), PAGE_SCENE},
                                                        {LayoutWithoutSlots(PAGE_TEMPLATE), PAGE_TEMPLATE}};
    const auto layerTypes = [](CMainFramePage& frame) {
        std::string types;
        for (const CLayerInfo& layer : frame.view.doc.layers.layers)
            types += char('0' + layer.type);
        return types;
    };
    g_boxAnswer = IDYES;
    for (const auto& [layout, kind] : layouts) {
        SCOPED_TRACE(kind);
        ClosePage();
        CMainFramePage* frame =
            OpenPage(layout, kind, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")});
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(frame->view.HasNoTemplate());
        CWordArtInfo style;
        style.m_strText = L"Hello";
        ASSERT_TRUE(frame->view.AddTextLayer(style));
        ASSERT_EQ("01112", layerTypes(*frame));
        const auto b = PictureOf(*frame, 1), c = PictureOf(*frame, 2);
        CKQSrcListView& list = frame->sourceBar.m_wndList;

        EXPECT_TRUE(list.ItemCloseBTClicked(0));   // A
        WaitForPage(*frame);
        ASSERT_EQ(2, frame->pages.GetPictureCount());
        EXPECT_EQ("0112", layerTypes(*frame));
        for (int i : {0, 1})
            EXPECT_EQ(i + 1, frame->view.LayerOfPicture(i));

        frame->view.SetSelectedLayer(2);
        ASSERT_TRUE(frame->view.MoveCurrentLayer(true));   // C above the text
        EXPECT_EQ("0121", layerTypes(*frame));
        EXPECT_EQ(b.get(), PictureOf(*frame, 0).get());
        EXPECT_EQ(c.get(), PictureOf(*frame, 1).get());
        EXPECT_TRUE(list.ItemCloseBTClicked(1));   // C
        WaitForPage(*frame);
        ASSERT_EQ(1, frame->pages.GetPictureCount());
        EXPECT_EQ(b.get(), PictureOf(*frame, 0).get());
        EXPECT_EQ("012", layerTypes(*frame));
    }

    // A picture added to a free page whose layer has not gone in yet (its image waits to be laid
    // in) goes by its index: it leaves the list and the model, its image never comes, and nothing
    // else goes.
    {
        ClosePage();
        CMainFramePage* frame = OpenPage(layouts[0].first, PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
        ASSERT_NE(nullptr, frame);
        const auto a = PictureOf(*frame, 0), b = PictureOf(*frame, 1);
        frame->view.HoldResults(true);
        frame->AddPictureFiles({Sample(L"Flowers.webp")});
        const DWORD start = ::GetTickCount();
        while (frame->pages.IsRendering() && ::GetTickCount() - start < 30000)
            ::Sleep(20);
        ASSERT_EQ(3, frame->pages.GetPictureCount());
        EXPECT_EQ(-1, frame->view.LayerOfPicture(2));
        frame->modified = 0;
        EXPECT_TRUE(frame->sourceBar.m_wndList.ItemCloseBTClicked(2));
        frame->view.HoldResults(false);
        WaitForPage(*frame);
        ASSERT_EQ(2, frame->pages.GetPictureCount());
        EXPECT_EQ(a, PictureOf(*frame, 0));
        EXPECT_EQ(b, PictureOf(*frame, 1));
        EXPECT_EQ("011", layerTypes(*frame));
        EXPECT_EQ(2, frame->sourceBar.m_wndList.GetItemCount());
        EXPECT_EQ(1, frame->modified);
    }

    // A picture pasted on a free page holding a text goes below the text, bound to its layer:
    // the list deletes it for good, a reload does not bring it back.
    ClosePage();
    CMainFramePage* frame = OpenPage(layouts[0].first, PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg")});
    ASSERT_NE(nullptr, frame);
    CWordArtInfo style;
    style.m_strText = L"Hello";
    ASSERT_TRUE(frame->view.AddTextLayer(style));
    frame->view.SetSelectedLayer(1);
    frame->CopyCurrent();
    ASSERT_TRUE(::IsClipboardFormatAvailable(CF_DIB));
    frame->SendMessage(WM_COMMAND, ID_EDIT_PASTE_LAYER);
    WaitForPage(*frame);
    ASSERT_EQ(3, frame->pages.GetPictureCount());
    EXPECT_EQ("01112", layerTypes(*frame));
    EXPECT_EQ(3, frame->view.LayerOfPicture(2));
    // A click on its layer makes it the current picture (the text, out of the way, takes none).
    frame->view.doc.layers.layers[4].selectable = 0;
    const POINT* corners = frame->view.doc.layers.layers[3].frame.points;
    const POINT middle = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    frame->pages.SetCurrentIndex(0);
    frame->view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
    frame->view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    frame->view.doc.layers.layers[4].selectable = 1;
    EXPECT_EQ(3, frame->view.doc.layers.currentId);
    EXPECT_EQ(2, frame->pages.GetCurrentIndex());
    EXPECT_TRUE(frame->sourceBar.m_wndList.ItemCloseBTClicked(2));
    WaitForPage(*frame);
    EXPECT_EQ(2, frame->pages.GetPictureCount());
    EXPECT_EQ("0112", layerTypes(*frame));
    frame->ReloadTemplate();
    WaitForPage(*frame);
    EXPECT_EQ(2, frame->pages.GetPictureCount());
    EXPECT_EQ("0112", layerTypes(*frame));

    // A scene or template holding more pictures than slots: the pictures beyond the slots have
    // no layer of their own. The last one's close button takes that picture and nothing else;
    // the text and the sticker above the slots stay.
    const std::pair<std::wstring, int32_t> slotted[] = {{BinDir() + L"\\Data\\Page\\Scene\\Classic.jpg", PAGE_SCENE},
                                                        {BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE}};
    for (const auto& [layout, kind] : slotted) {
        SCOPED_TRACE(kind);
        ClosePage();
        frame = OpenPage(layout, kind,
                         {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"), Sample(L"Effect.webp")});
        ASSERT_NE(nullptr, frame);
        const int slots = frame->view.GetSlotCount();
        ASSERT_LT(slots, 4);
        ASSERT_TRUE(frame->view.AddTextLayer(style));
        ASSERT_TRUE(frame->view.AddImageLayer(Sample(L"Badge.png").c_str()));
        const std::string types = layerTypes(*frame);
        ASSERT_NE(std::string::npos, types.find("26"));
        std::vector<std::shared_ptr<const CKQImageFile>> kept;
        for (int i = 0; i < 3; ++i)
            kept.push_back(PictureOf(*frame, i));
        EXPECT_TRUE(frame->sourceBar.m_wndList.ItemCloseBTClicked(3));
        WaitForPage(*frame);
        ASSERT_EQ(3, frame->pages.GetPictureCount());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kept[size_t(i)], PictureOf(*frame, i));
        EXPECT_EQ(types, layerTypes(*frame));
        EXPECT_EQ(1, frame->modified);
    }
}

// A picture layer's box on the page as drawn (page pixels): turned about its middle.
RECT DrawnBox(const CPageView& view, const CLayerInfo& layer)
{
    const CLayerInfo& page = view.doc.layers.layers[0];
    const double zoom = view.doc.zoom;
    const double middleX = (layer.location.x - page.location.x) / zoom + layer.width / 2.0;
    const double middleY = (layer.location.y - page.location.y) / zoom + layer.height / 2.0;
    const double c = std::fabs(std::cos(double(layer.angle))), s = std::fabs(std::sin(double(layer.angle)));
    const double width = layer.width * c + layer.height * s, height = layer.width * s + layer.height * c;
    return RECT{std::lround(middleX - width / 2), std::lround(middleY - height / 2), std::lround(middleX + width / 2),
                std::lround(middleY + height / 2)};
}

// A locked picture kept through every route that lays pictures out (a new layout of another
// shape, Permutation, pictures added) on every page that takes free pictures (a free scene, a
// scene and a template without slots), in the grid and unordered, as it lies and turned a
// quarter: it stays whole on the page as drawn, where the list selects it and its x refuses it;
// no picture laid out has any part over it; and it keeps its crop in the page's model, so that
// its next render shows it cropped. The random source puts an unordered picture in the page's
// middle, where the locked one lies.
TEST_F(PageLayerRoutesTest, ALockedPictureStaysOnThePageAndNothingIsLaidOverIt)
{
    enum class Route { AnotherShape, Permutation, AddPictures };
    struct Case {
        const char* name;
        const wchar_t* layout;   // nullptr: a layout of the kind without slots
        int32_t kind;
        Route route;
        bool unordered;
    };
    const std::wstring watercolour = BinDir() + L"\\Data\\Page\\FreeScene\\Watercolour.webp";
    const Case cases[] = {
        // Watercolour is 1200 x 800, Studio 800 x 1200.
        {"Studio after Watercolour, in the grid", watercolour.c_str(), PAGE_FREE_SCENE, Route::AnotherShape, false},
        {"Studio after Watercolour, unordered", watercolour.c_str(), PAGE_FREE_SCENE, Route::AnotherShape, true},
        {"Permutation on a free scene, unordered", watercolour.c_str(), PAGE_FREE_SCENE, Route::Permutation, true},
        {"Permutation on a template without slots, in the grid", nullptr, PAGE_TEMPLATE, Route::Permutation, false},
        {"Permutation on a scene without slots, unordered", nullptr, PAGE_SCENE, Route::Permutation, true},
        {"pictures added on a free scene, unordered", watercolour.c_str(), PAGE_FREE_SCENE, Route::AddPictures, true},
        {"pictures added on a template without slots, in the grid", nullptr, PAGE_TEMPLATE, Route::AddPictures, false},
    };
    for (const Case& c : cases)
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (turned ? ", turned a quarter" : ""));
            ClosePage();
            CMainFramePage* frame = OpenPage(c.layout ? std::wstring(c.layout) : LayoutWithoutSlots(c.kind), c.kind,
                                             {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")});
            ASSERT_NE(nullptr, frame);
            CPageView& view = frame->view;
            ASSERT_TRUE(view.HasNoTemplate());
            RandomPlacement placement = view.GetRandomPlacement();
            placement.unordered = c.unordered;
            view.SetRandomPlacement(placement);
            view.SetRandomSource([](int low, int high) { return high <= low ? low : low + (high - low) / 2; });
            const long pageWidth = view.doc.docWidth, pageHeight = view.doc.docHeight;
            // B (the portrait) cropped to the top half of its picture, drawn over the page's middle
            // and towards its right edge: 58% of the page wide from 37.5% on, half of it high.
            PagePicture b;
            ASSERT_TRUE(frame->pages.GetPicture(1, b));
            CRotateTracker top = b.frame;
            for (int i : {2, 3})
                top.points[i].y = (top.points[0].y + top.points[i].y) / 2;
            ASSERT_TRUE(frame->pages.SetPictureFrame(1, top));
            frame->pages.QueuePicture(1);
            WaitForPage(*frame);
            const int layerB = view.LayerOfPicture(1);
            ASSERT_GE(layerB, 1);
            const int drawnWidth = int(pageWidth * 58 / 100), drawnHeight = int(pageHeight / 2);
            {
                CLayerInfo& layer = view.doc.layers.layers[size_t(layerB)];
                const CLayerInfo& page = view.doc.layers.layers[0];
                if (turned) {
                    layer.Resize(drawnHeight, drawnWidth, 0, false);
                    layer.SetAngle(1.5707963f);
                } else {
                    layer.Resize(drawnWidth, drawnHeight, 0, false);
                }
                const float middleX = float(pageWidth) * 0.375f + float(drawnWidth) / 2, middleY = float(pageHeight) * 0.25f + float(drawnHeight) / 2;
                layer.location.x = page.location.x + (middleX - float(layer.width) / 2) * view.doc.zoom;
                layer.location.y = page.location.y + (middleY - float(layer.height) / 2) * view.doc.zoom;
                layer.ClearZoomedCopy();
                view.doc.UpdateLayerOrigin(&layer);
            }
            view.SetSelectedLayer(layerB);
            view.ToggleCurrentLocked();
            const uint32_t serialB = view.doc.layers.layers[size_t(layerB)].serial;
            ASSERT_TRUE(view.doc.layers.layers[size_t(layerB)].locked);

            switch (c.route) {
            case Route::AnotherShape: {
                CKQSceneListView& scenes = LoadedSceneList(*frame);
                frame->methodBar.SelectTab(PAGE_FREE_SCENE);
                const int studio = SceneIndex(scenes, L"Studio");
                ASSERT_GE(studio, 0);
                scenes.OnItemClicked(studio);
                WaitForPage(*frame);
                ASSERT_EQ(800, view.doc.docWidth);
                ASSERT_EQ(1200, view.doc.docHeight);
                break;
            }
            case Route::Permutation:
                ASSERT_TRUE(view.ApplyRandomPlacement(view.GetRandomPlacement()));
                WaitForPage(*frame);
                break;
            case Route::AddPictures:
                frame->AddPictureFiles({Sample(L"Effect.webp"), Sample(L"Lakeside.jpg"), Sample(L"Flowers.webp")});
                WaitForPage(*frame);
                break;
            }

            const CLayerInfo* kept = view.doc.layers.GetLayerBySerial(serialB);
            ASSERT_NE(nullptr, kept);
            EXPECT_TRUE(kept->locked && kept->visible);
            EXPECT_EQ(kept->id, view.LayerOfPicture(1)) << "B keeps its layer";
            const RECT box = DrawnBox(view, *kept);
            EXPECT_GE(box.left, -1) << "B whole on the page as drawn";
            EXPECT_GE(box.top, -1);
            EXPECT_LE(box.right, view.doc.docWidth + 1);
            EXPECT_LE(box.bottom, view.doc.docHeight + 1);
            // No picture laid out has any part over B (pictures added lay out only themselves; the
            // test put B over those there before).
            const int pictures = frame->pages.GetPictureCount();
            for (int picture = c.route == Route::AddPictures ? 3 : 0; picture < pictures; ++picture) {
                if (picture == 1)
                    continue;
                const int at = view.LayerOfPicture(picture);
                ASSERT_GE(at, 1) << picture;
                const RECT other = DrawnBox(view, view.doc.layers.layers[size_t(at)]);
                const bool over = other.left < box.right - 1 && box.left < other.right - 1 && other.top < box.bottom - 1 &&
                                  box.top < other.bottom - 1;
                EXPECT_FALSE(over) << "picture " << picture << " laid over B: (" << other.left << ", " << other.top << ") - ("
                                   << other.right << ", " << other.bottom << ") over (" << box.left << ", " << box.top
                                   << ") - (" << box.right << ", " << box.bottom << ")";
            }
            // Its crop stays in the model: its next render (a flip here) shows it cropped.
            ASSERT_TRUE(frame->pages.GetPicture(1, b));
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(top.points[i].x, b.frame.points[i].x) << "corner " << i;
                EXPECT_EQ(top.points[i].y, b.frame.points[i].y) << "corner " << i;
            }
            // Reachable: the list selects it (its layer too, to be unlocked) and its x refuses it.
            CKQSrcListView& list = frame->sourceBar.m_wndList;
            EXPECT_TRUE(list.OnItemClicked(1));
            PumpPending();
            CloseAllPopupWnd();
            EXPECT_FALSE(list.ItemCloseBTClicked(1));
            EXPECT_EQ(pictures, frame->pages.GetPictureCount());
            const std::wstring refusal = L"The layer is locked: unlock it to remove it.";
            PumpUntil([&] {
                const std::vector<std::wstring> notes = NoteTexts();
                return std::find(notes.begin(), notes.end(), refusal) != notes.end();
            });
            const std::vector<std::wstring> notes = NoteTexts();
            EXPECT_NE(notes.end(), std::find(notes.begin(), notes.end(), refusal));
            CloseAllPopupWnd();
        }
}

// Every route that removes, moves or reorders a layer, on a text, a sticker, a locked picture
// and unlocked pictures lying below and above the others, with a picture changed through a
// hand-over before it: afterwards every picture lies in one layer of its own, shown, saved and
// listed, with the border it had; what the page selects is what the list, the Image bar and the
// commands act on (Cancel of the random placement changing nothing, the selection included); and
// a picture handed back or flipped after it changes in its own layer only. A locked picture is
// refused whole (a note says why). The page: the background, A, B (locked), the text, the sticker, C.
TEST_F(PageLayerRoutesTest, EveryPictureKeepsItsOwnLayerThroughEveryRoute)
{
    enum class Route { DeleteKey, MenuDelete, Cross, CrossClick, Cut, Back, BackTwice, Front, RandomOk, RandomCancel, AnotherScene, Duplicate, DeleteDuringPass, CrossUnlaidDuringPass, ClickUnlaidDuringPass, HandBackAfterMove, Drop, ListClick, ListClickDelete, Click, ListDragFromLocked, ListDragOntoLocked };
    const wchar_t* const lockedNeighbour = L"The layer next to it is locked: unlock that layer to move this one past it.";
    const wchar_t* const lockedExchange = L"The layer is locked: unlock it to change its picture.";
    const wchar_t* const lockedRemoval = L"The layer is locked: unlock it to remove it.";
    const struct {
        const char* name;
        Route route;
        char target;          // A, B, C, T (the text), S (the sticker)
        const char* left;     // the pictures after it, in the list's order (d: a duplicate)
        const char* types;    // the layers' kinds after it, from the background up; null: not told
        bool refused;         // a locked picture: nothing changes, and the user is told why
        const wchar_t* note = nullptr;   // the note the page shows, if one
        bool zoomedOut = false;          // done at a zoom below the fitted one (Ctrl+minus first)
        Route removedBy = Route::DeleteKey;   // how the text goes while a new layout is laid in
    } cases[] = {
        {"Delete key on the text", Route::DeleteKey, 'T', "ABC", "01161", false},
        {"Delete key on the sticker", Route::DeleteKey, 'S', "ABC", "01121", false},
        {"Delete key on the lowest picture", Route::DeleteKey, 'A', "BC", "01261", false},
        {"Delete key on the locked picture", Route::DeleteKey, 'B', "ABC", "011261", true, lockedRemoval},
        {"Delete key on the top picture", Route::DeleteKey, 'C', "AB", "01126", false},
        {"layer menu Delete on the text", Route::MenuDelete, 'T', "ABC", "01161", false},
        {"layer menu Delete on the sticker", Route::MenuDelete, 'S', "ABC", "01121", false},
        {"layer menu Delete on the locked picture", Route::MenuDelete, 'B', "ABC", "011261", true, lockedRemoval},
        {"layer menu Delete on the top picture", Route::MenuDelete, 'C', "AB", "01126", false},
        {"x on the lowest picture", Route::Cross, 'A', "BC", "01261", false},
        {"x on the locked picture", Route::Cross, 'B', "ABC", "011261", true, lockedRemoval},
        // The list's x clicked with the mouse, as a user does: on the locked picture the same
        // refusal, and the click goes no further (it does not choose the picture either).
        {"the x clicked on the locked picture", Route::CrossClick, 'B', "ABC", "011261", true, lockedRemoval},
        {"the x clicked on the top picture", Route::CrossClick, 'C', "AB", "01126", false},
        {"x on the top picture", Route::Cross, 'C', "AB", "01126", false},
        {"Cut of the text", Route::Cut, 'T', "ABC", "01161", false},
        {"Cut of the sticker", Route::Cut, 'S', "ABC", "01121", false},
        {"Cut of the locked picture", Route::Cut, 'B', "ABC", "011261", true, lockedRemoval},
        {"Cut of the top picture", Route::Cut, 'C', "AB", "01126", false},
        {"Back of the top picture", Route::Back, 'C', "ABC", "011216", false},
        {"Back of the sticker", Route::Back, 'S', "ABC", "011621", false},
        {"Front of the text", Route::Front, 'T', "ABC", "011621", false},
        {"Front of the lowest picture onto the locked one", Route::Front, 'A', "ABC", "011261", false, lockedNeighbour},
        {"Back of the text onto the locked picture", Route::Back, 'T', "ABC", "011261", false, lockedNeighbour},
        // Away from the fitted zoom: the layers stay where they lie on the page, are drawn there at
        // the zoom shown, and are saved as shown.
        {"Back twice of the top picture, zoomed out", Route::BackTwice, 'C', "ABC", "011126", false, nullptr, true},
        {"Front of the lowest picture onto the locked one, zoomed out", Route::Front, 'A', "ABC", "011261", false, lockedNeighbour, true},
        {"Random permutation, OK, zoomed out", Route::RandomOk, 'C', "ABC", "011126", false, nullptr, true},
        {"Random permutation, Cancel, zoomed out", Route::RandomCancel, 'C', "ABC", "011261", false, nullptr, true},
        {"the first free scene chosen, then another, zoomed out", Route::AnotherScene, 'C', "ABC", "011126", false, nullptr, true},
        {"Duplicate of the top picture, zoomed out", Route::Duplicate, 'C', "ABCd", "0111261", false, nullptr, true},
        {"Duplicate of the text, zoomed out", Route::Duplicate, 'T', "ABC", nullptr, false, nullptr, true},
        // The picture handed back (C) clicked after the zoom changed.
        {"a click on the picture handed back, zoomed out", Route::Click, 'C', "ABC", "011261", false, nullptr, true},
        {"Random permutation, OK", Route::RandomOk, 'C', "ABC", "011126", false},
        {"Random permutation, Cancel", Route::RandomCancel, 'C', "ABC", "011261", false},
        {"the first free scene chosen, then another", Route::AnotherScene, 'C', "ABC", "011126", false},
        {"Duplicate of the top picture", Route::Duplicate, 'C', "ABCd", "0111261", false},
        {"Duplicate of the text", Route::Duplicate, 'T', "ABC", nullptr, false},
        // The text lies right above C's hidden stand-in: the selection does not go to the stand-in
        // but to C, chosen until its layer goes in, as it would go to C's layer outside a pass.
        {"the text deleted while a new layout is laid in", Route::DeleteDuringPass, 'T', "ABC", "01116", false},
        {"the text deleted by the layer menu while a new layout is laid in", Route::DeleteDuringPass, 'T', "ABC", "01116", false, nullptr, false, Route::MenuDelete},
        {"the text cut while a new layout is laid in", Route::DeleteDuringPass, 'T', "ABC", "01116", false, nullptr, false, Route::Cut},
        {"x on a picture not laid in yet during a new layout", Route::CrossUnlaidDuringPass, 'C', "AB", "01126", false},
        // The picture chosen in the list is the selection before its layer goes in, and selected
        // on the page once it does.
        {"a list click on a picture not laid in yet during a new layout", Route::ClickUnlaidDuringPass, 'C', "ABC", "011126", false},
        // C handed out, A chosen meanwhile: C comes back to C, and A stays chosen.
        {"a hand-back after the selection moved", Route::HandBackAfterMove, 'A', "ABC", "011261", false},
        {"a file (D) dropped on the page", Route::Drop, 'A', "ABCD", nullptr, false},
        // Chosen in the list, the locked picture's layer is selected, so that its menu can
        // unlock it; it stays where it is, locked.
        {"a list click on the locked picture", Route::ListClick, 'B', "ABC", "011261", false},
        // Chosen there, then the Delete key: refused as every other way of removing it is.
        {"the Delete key on the locked picture chosen in the list", Route::ListClickDelete, 'B', "ABC", "011261", true, lockedRemoval},
        // Dragged in the source list, a picture does not take a locked layer's place, nor the
        // locked picture another's.
        {"a list drag of the locked picture onto the lowest", Route::ListDragFromLocked, 'A', "ABC", "011261", true, lockedExchange},
        {"a list drag of the top picture onto the locked one", Route::ListDragOntoLocked, 'C', "ABC", "011261", true, lockedExchange},
    };
    const std::wstring files[] = {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp"), Sample(L"Effect.webp")};
    const std::wstring sand = BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp";
    g_boxAnswer = IDYES;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePage();
        CMainFramePage* frame = OpenPage(sand, PAGE_FREE_SCENE, {files[0], files[1], files[2]});
        ASSERT_NE(nullptr, frame);
        CPageView& view = frame->view;
        CKQSrcListView& list = frame->sourceBar.m_wndList;
        const auto layerTypes = [&] {
            std::string types;
            for (const CLayerInfo& layer : view.doc.layers.layers)
                types += char('0' + layer.type);
            return types;
        };
        const auto nameOf = [&](int index) {
            PagePicture picture;
            if (!frame->pages.GetPicture(index, picture))
                return '?';
            if (picture.path.empty())
                return 'd';
            const auto file = std::find(std::begin(files), std::end(files), picture.path);
            return file == std::end(files) ? '?' : char('A' + (file - files));
        };
        const auto indexOf = [&](char name) {
            for (int i = 0; i < frame->pages.GetPictureCount(); ++i)
                if (nameOf(i) == name)
                    return i;
            return -1;
        };
        const auto layerOf = [&](char name) -> int {
            if (name != 'T' && name != 'S')
                return view.LayerOfPicture(indexOf(name));
            for (const CLayerInfo& layer : view.doc.layers.layers)
                if (layer.type == (name == 'T' ? LAYER_TEXT : LAYER_PAGE_MATERIAL))
                    return layer.id;
            return -1;
        };
        const auto select = [&](char name) {
            const int layer = layerOf(name);
            ASSERT_GE(layer, 1) << name << " is on the page";
            // As a click does: the layer, and with a picture's layer its picture.
            view.SetSelectedLayer(layer);
            if (const int picture = view.SelectedPictureIndex(); picture >= 0)
                list.OnItemClicked(picture);
            PumpPending();
        };
        const auto centre = [](const CZVImage& picture) {
            return const_cast<CZVImage&>(picture).GetPixelColor(long(picture.GetWidth() / 2), long(picture.GetHeight() / 2), false);
        };
        // A picture changed in the cosmetics comes back, in one colour, at the size of the part
        // that went out, with an alpha channel that hides nothing (as the other modes give their
        // pictures).
        const auto handBack = [&](char name, BYTE red, BYTE green, BYTE blue, char chosenMeanwhile = 0) {
            const int index = indexOf(name);
            ASSERT_GE(index, 0);
            ASSERT_TRUE(list.OnItemClicked(index));
            PumpPending();
            CZVImage given;
            RECT part = {};
            ASSERT_TRUE(frame->pages.CutShownPart(index, given, part));
            CZVImage changed;
            ASSERT_TRUE(changed.Create(given.GetWidth(), given.GetHeight(), 24));
            changed.SetRectColor(RECT{0, 0, long(changed.GetWidth()), long(changed.GetHeight())}, RGBQUAD{blue, green, red, 255});
            ASSERT_TRUE(changed.AlphaCreate());
            changed.AlphaSet(255);
            frame->SendMessage(WM_COMMAND, ID_PAGE_TO_COSMET);
            PumpUntil([&] { return app->GetModeTarget(ModeKind::Cosmet) != nullptr; });
            ASSERT_NE(nullptr, app->GetModeTarget(ModeKind::Cosmet));
            if (chosenMeanwhile)
                select(chosenMeanwhile);
            modeframe::HandBack(ModeKind::Cosmet, kPageToCosmet, &changed, nullptr);
            // The picture chosen while the other was out stays chosen, on the page and for the
            // list, the Image bar and the commands, from the moment the other comes back.
            const auto choiceKept = [&](const char* when) {
                if (!chosenMeanwhile)
                    return;
                EXPECT_EQ(indexOf(chosenMeanwhile), view.SelectedPictureIndex()) << "the page's choice, " << when;
                EXPECT_EQ(indexOf(chosenMeanwhile), frame->pages.GetCurrentIndex()) << "the current picture, " << when;
            };
            choiceKept("as it comes back");
            PumpPending();
            choiceKept("once laid in");
            if (app->m_pCosmetFrame && app->m_pCosmetFrame->m_hWnd)
                app->m_pCosmetFrame->DestroyWindow();
            app->m_pCosmetFrame = nullptr;
            frame->ShowWindow(SW_SHOWNORMAL);
            PumpPending();
            WaitForPage(*frame);
        };

        // The page: B locked, the text and the sticker moved below C.
        CWordArtInfo style;
        style.m_strText = L"Hello";
        ASSERT_TRUE(view.AddTextLayer(style));
        ASSERT_TRUE(view.AddImageLayer(Sample(L"Badge.png").c_str()));
        view.SetSelectedLayer(4);
        ASSERT_TRUE(view.MoveCurrentLayer(false));
        view.SetSelectedLayer(5);
        ASSERT_TRUE(view.MoveCurrentLayer(false));
        view.SetSelectedLayer(2);
        view.ToggleCurrentLocked();
        ASSERT_EQ("011261", layerTypes());
        ASSERT_EQ(5, layerOf('C'));
        // C changed through a hand-over first.
        handBack('C', 255, 0, 255);
        std::map<char, int32_t> borders;
        for (char name : {'A', 'B', 'C'})
            borders[name] = view.doc.layers.layers[size_t(layerOf(name))].borderOn;
        EXPECT_EQ(1, borders['C']) << "a photo handed back keeps its border";

        // A layer's place on the page (not on the screen): what a project writes.
        const auto pagePlace = [](const CLayerDocument& doc, const CLayerInfo& layer) {
            return ZVPOINTF{(layer.location.x - float(doc.canvasRect.left)) / doc.zoom,
                            (layer.location.y - float(doc.canvasRect.top)) / doc.zoom};
        };
        if (c.zoomedOut) {
            frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
            PumpPending();
            ASSERT_LT(view.doc.zoom, view.FitZoom() - 0.01f) << "zoomed out";
        }
        // Every layer above the background as it lies on the page, by its identity.
        struct Lying {
            ZVPOINTF place;
            int32_t width, height, borderOn;
            float angle;
        };
        std::map<uint32_t, Lying> lyingBefore;
        for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
            const CLayerInfo& layer = view.doc.layers.layers[i];
            lyingBefore[layer.serial] = Lying{pagePlace(view.doc, layer), layer.width, layer.height, layer.borderOn, layer.angle};
        }
        const float zoomBefore = view.doc.zoom;
        CloseAllPopupWnd();

        // B, locked, as it lies: its layer, its place, its turn and its border.
        const CLayerInfo lockedBefore = view.doc.layers.layers[size_t(layerOf('B'))];
        if (c.route != Route::Click)
            select(c.route == Route::ListClick || c.route == Route::ListClickDelete ? 'A' : c.target);
        // The chosen picture cropped in the Image bar, as a drag leaves the frame on its right
        // half: Cancel keeps every picture's crop.
        std::vector<CPagesManage::PictureLayout> cropsBefore;
        if (c.route == Route::RandomCancel) {
            CZVShotsCtrl& shots = frame->imageBar.m_wndShots;
            const RECT fitted = shots.GetLayout().fitted;
            const LONG middle = (fitted.left + fitted.right) / 2;
            CRotateTracker dragged = shots.GetFrame();
            const POINT corners[5] = {{middle + 2, fitted.top}, {fitted.right, fitted.top}, {fitted.right, fitted.bottom},
                                      {middle + 2, fitted.bottom}, {(middle + fitted.right) / 2, fitted.top - dragged.rotateGap}};
            dragged.SetPoints(corners);
            shots.SetFrame(dragged);
            shots.ApplyFrame();
            WaitForPage(*frame);
            cropsBefore = frame->pages.GetPictureLayouts();
            // Its layer took the crop's shape: the page as it is now is what Cancel keeps.
            for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
                const CLayerInfo& layer = view.doc.layers.layers[i];
                lyingBefore[layer.serial] = Lying{pagePlace(view.doc, layer), layer.width, layer.height, layer.borderOn, layer.angle};
            }
        }
        const uint32_t selectedBefore = view.doc.layers.GetCurrentLayer()->serial;
        const int currentBefore = frame->pages.GetCurrentIndex();
        std::vector<uint32_t> serialsBefore;
        for (const CLayerInfo& layer : view.doc.layers.layers)
            serialsBefore.push_back(layer.serial);
        g_boxes.clear();
        frame->modified = 0;
        const auto permute = [&](int button) {
            ::KillTimer(nullptr, m_boxTimer);
            testsupport::ModalStep step([&](HWND dialog) {
                ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_POSITION_PERMUTATION, BN_CLICKED), 0);
                ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                return true;
            });
            list.OnToolBarItemClicked(SRCLV_CMD_RANDOM);
            EXPECT_TRUE(step.Done());
            m_boxTimer = ::SetTimer(nullptr, 0, 50, AnswerMessageBoxes);
        };
        // The selected layer taken away by the Delete key, the layer menu's Delete or Cut.
        const auto removeSelected = [&](Route how) {
            if (how == Route::DeleteKey) {
                MSG key = {view.m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
                EXPECT_TRUE(view.PreTranslateMessage(&key));
            } else if (how == Route::MenuDelete) {
                view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_DELETE);
            } else {
                frame->SendMessage(WM_COMMAND, ID_EDIT_CUT_SELECTION);
            }
        };
        switch (c.route) {
        case Route::DeleteKey:
        case Route::MenuDelete:
        case Route::Cut: removeSelected(c.route); break;
        case Route::Cross: list.ItemCloseBTClicked(indexOf(c.target)); break;
        case Route::CrossClick: {
            // A press and a release on the x at the top right of the picture's cell.
            const int index = indexOf(c.target);
            ASSERT_TRUE(list.EnsureVisible(index, true));
            CRect cell;
            for (const KQ_PIC_LIST_VISIBLE& v : list.m_visible)
                if (v.index == index)
                    cell = v.rect;
            ASSERT_FALSE(cell.IsRectEmpty()) << "the picture's cell is shown";
            const CSize badge = list.m_szBadge[CKQPicListView::BADGE_CLOSE];
            const int top = list.m_nType == KQ_TOOLBAR_TOP ? list.m_nHeight : 0;
            const CPoint cross(cell.right - badge.cx / 2, cell.top + badge.cy / 2 + top);
            list.m_nHover = index;
            ASSERT_TRUE(list.TestItemCloseBTClicked(cross)) << "on the x";
            list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cross.x, cross.y));
            list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cross.x, cross.y));
            if (c.refused)
                EXPECT_EQ(selectedBefore, view.doc.layers.GetCurrentLayer() ? view.doc.layers.GetCurrentLayer()->serial : 0u)
                    << "the click chooses nothing else";
            break;
        }
        case Route::Back: view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_BACK); break;
        case Route::BackTwice:
            view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_BACK);
            PumpPending();
            view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_BACK);
            break;
        case Route::Click: {
            // A click in the middle of the picture, where no other layer lies over it.
            const CLayerInfo& layer = view.doc.layers.layers[size_t(layerOf(c.target))];
            const POINT middle = {LONG(layer.location.x + float(layer.width) * view.doc.zoom / 2) - LONG(view.doc.hPos * view.doc.hStep),
                                  LONG(layer.location.y + float(layer.height) * view.doc.zoom / 2) - LONG(view.doc.vPos * view.doc.vStep)};
            view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
            view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
            EXPECT_EQ(layerOf(c.target), view.doc.layers.currentId) << "the click takes the picture";
            break;
        }
        case Route::Front: view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_FRONT); break;
        case Route::RandomOk: permute(IDOK); break;
        case Route::RandomCancel: permute(IDCANCEL); break;
        case Route::AnotherScene: {
            CKQSceneListView& scenes = LoadedSceneList(*frame);
            const int wooden = SceneIndex(scenes, L"WoodenTable"), studio = SceneIndex(scenes, L"Studio");
            ASSERT_GE(wooden, 0);
            ASSERT_GE(studio, 0);
            scenes.OnItemClicked(wooden);
            WaitForPage(*frame);
            {
                // The first free scene after the tab was chosen lays the page out anew, as
                // Permutation does: B, locked, stays whole where it lay on the page (the scene is
                // of the page's shape), in its own layer, between the pictures it lay between.
                const int b = layerOf('B');
                ASSERT_GE(b, 1);
                const CLayerInfo& locked = view.doc.layers.layers[size_t(b)];
                EXPECT_EQ(lockedBefore.serial, locked.serial) << "B keeps its layer in the first scene";
                EXPECT_TRUE(locked.locked && locked.visible);
                const ZVPOINTF place = pagePlace(view.doc, locked), was = lyingBefore[lockedBefore.serial].place;
                EXPECT_NEAR(was.x, place.x, 0.5) << "B stays where it was in the first scene";
                EXPECT_NEAR(was.y, place.y, 0.5) << "B stays where it was in the first scene";
                EXPECT_EQ(lockedBefore.width, locked.width);
                EXPECT_EQ(lockedBefore.height, locked.height);
                EXPECT_EQ(lockedBefore.angle, locked.angle);
                EXPECT_EQ(lockedBefore.borderOn, locked.borderOn) << "B keeps its border in the first scene";
                EXPECT_LT(layerOf('A'), b) << "A stays below B";
                EXPECT_GT(layerOf('C'), b) << "C stays above B";
            }
            // The next one only changes the background; it is of another shape (portrait): every
            // layer, the locked one too, keeps its middle at the same fraction of the page.
            scenes.OnItemClicked(studio);
            break;
        }
        case Route::Duplicate: view.SendMessage(WM_COMMAND, ID_PAGE_LAYER_DUPLICATE); break;
        case Route::Drop: view.OnDropFile(files[3].c_str()); break;
        case Route::ListClick: EXPECT_TRUE(list.OnItemClicked(indexOf(c.target))); break;
        case Route::ListClickDelete: {
            EXPECT_TRUE(list.OnItemClicked(indexOf(c.target)));
            PumpPending();
            ASSERT_EQ(layerOf(c.target), view.doc.layers.currentId) << "the locked picture's layer chosen";
            removeSelected(Route::DeleteKey);
            break;
        }
        case Route::ListDragFromLocked: EXPECT_FALSE(list.ItemExchange(indexOf('B'), indexOf(c.target))); break;
        case Route::ListDragOntoLocked: EXPECT_FALSE(list.ItemExchange(indexOf(c.target), indexOf('B'))); break;
        case Route::HandBackAfterMove: handBack('C', 255, 255, 0, c.target); break;
        case Route::DeleteDuringPass:
        case Route::CrossUnlaidDuringPass:
        case Route::ClickUnlaidDuringPass: {
            // Held at C's render (B, locked, stays in its layer and is not rendered again); with
            // a click, A's image waits to be laid in.
            const bool click = c.route == Route::ClickUnlaidDuringPass;
            PassHold hold(frame->pages, 1);
            if (click)
                view.HoldResults(true);
            frame->ReloadTemplate();
            ASSERT_TRUE(hold.WaitReached()) << "the pass runs";
            if (!click)
                PumpUntil([&] { return view.LayInResults() > 0 || view.LayerOfPicture(0) >= 1; }, 30000);
            if (c.route == Route::DeleteDuringPass) {
                ASSERT_EQ(-1, view.LayerOfPicture(indexOf('C'))) << "C is not laid in yet";
                select('T');
                ASSERT_GE(layerOf('T'), 2);
                ASSERT_FALSE(view.doc.layers.layers[size_t(layerOf('T') - 1)].visible) << "C's stand-in lies below the text";
                removeSelected(c.removedBy);
                PumpPending();
                // Never the hidden stand-in: C is chosen (the list, the Image bar and a hand-over
                // name it), with no layer selected until C's goes in.
                const CLayerInfo* now = view.doc.layers.GetCurrentLayer();
                EXPECT_TRUE(view.doc.layers.currentId == 0 || (now && now->visible)) << "a hidden stand-in is selected";
                EXPECT_EQ(indexOf('C'), frame->pages.GetCurrentIndex()) << "C is chosen";
                EXPECT_EQ(-1, view.SelectedPictureIndex()) << "no layer of C selected yet";
                PagePicture chosen;
                ASSERT_TRUE(frame->pages.GetPicture(indexOf('C'), chosen));
                EXPECT_EQ(long(chosen.image->GetWidth()), long(frame->imageBar.m_wndShots.GetPicture().GetWidth())) << "the Image bar";
            } else if (c.route == Route::ClickUnlaidDuringPass) {
                ASSERT_EQ(-1, view.LayerOfPicture(indexOf('C'))) << "C is not laid in yet";
                ASSERT_TRUE(list.OnItemClicked(indexOf('C')));
                PumpPending();
                // Chosen, with nothing framed yet: the list, the Image bar and a hand-over name C.
                EXPECT_EQ(indexOf('C'), frame->pages.GetCurrentIndex());
                PagePicture chosen;
                ASSERT_TRUE(frame->pages.GetPicture(indexOf('C'), chosen));
                EXPECT_EQ(long(chosen.image->GetWidth()), long(frame->imageBar.m_wndShots.GetPicture().GetWidth()));
                // Flip and Rotate act on a layer: with none to act on they are not offered.
                const PageFrameState chosenState = frame->CommandState();
                EXPECT_FALSE(PageFrameCommandRule(ID_IMAGE_FLIP_HORIZONTAL, chosenState).state.enabled) << "Flip, before C has a layer";
                EXPECT_FALSE(PageFrameCommandRule(ID_IMAGE_FLIP_VERTICAL, chosenState).state.enabled) << "Flip, before C has a layer";
                EXPECT_FALSE(PageFrameCommandRule(ID_IMAGE_ROTATE, chosenState).state.enabled) << "Rotate, before C has a layer";
                // The other pictures laid in meanwhile leave C chosen.
                view.HoldResults(false);
                ASSERT_TRUE(PumpUntil([&] { return view.LayInResults() > 0 || view.LayerOfPicture(indexOf('B')) >= 1; }, 30000));
                ASSERT_EQ(-1, view.LayerOfPicture(indexOf('C'))) << "C is not laid in yet";
                EXPECT_EQ(indexOf('C'), frame->pages.GetCurrentIndex()) << "C stays chosen";
            } else {
                ASSERT_EQ(-1, view.LayerOfPicture(indexOf('C'))) << "C is not laid in yet";
                list.ItemCloseBTClicked(indexOf('C'));
            }
            hold.Release();
            break;
        }
        }
        PumpPending();
        WaitForPage(*frame);

        // The pictures left, each in one layer of its own that shows it, listed, with its border.
        std::string left;
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i)
            left += nameOf(i);
        EXPECT_EQ(c.left, left);
        if (c.types)
            EXPECT_EQ(c.types, layerTypes());
        EXPECT_EQ(frame->pages.GetPictureCount(), list.GetItemCount()) << "listed";
        std::vector<int> shownBy;
        int pictureLayers = 0;
        for (const CLayerInfo& layer : view.doc.layers.layers)
            pictureLayers += layer.type == LAYER_IMAGE ? 1 : 0;
        EXPECT_EQ(frame->pages.GetPictureCount(), pictureLayers) << "one layer each";
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
            const int layer = view.LayerOfPicture(i);
            ASSERT_GE(layer, 1) << "picture " << i << " is shown";
            shownBy.push_back(layer);
            const CLayerInfo& shown = view.doc.layers.layers[size_t(layer)];
            EXPECT_EQ(LAYER_IMAGE, shown.type);
            if (borders.count(nameOf(i)))
                EXPECT_EQ(borders[nameOf(i)], shown.borderOn) << nameOf(i) << " keeps its border";
        }
        std::sort(shownBy.begin(), shownBy.end());
        EXPECT_EQ(shownBy.end(), std::adjacent_find(shownBy.begin(), shownBy.end())) << "no layer shows two";
        if (indexOf('C') >= 0) {
            const RGBQUAD colour = centre(view.doc.layers.layers[size_t(layerOf('C'))].source);
            const BYTE green = c.route == Route::HandBackAfterMove ? 255 : 0, blue = c.route == Route::HandBackAfterMove ? 0 : 255;
            EXPECT_TRUE(colour.rgbRed == 255 && colour.rgbGreen == green && colour.rgbBlue == blue) << "C shows its picture";
        }
        // The selection stays, or goes to the picture chosen before its layer went in.
        if (c.route == Route::HandBackAfterMove || c.route == Route::ClickUnlaidDuringPass) {
            EXPECT_EQ(indexOf(c.target), view.SelectedPictureIndex()) << "the page's selection";
        }
        // Another scene under the page leaves the picture chosen: its layer selected on the new
        // scene, as it was on the one before.
        if (c.route == Route::AnotherScene)
            EXPECT_EQ(indexOf(c.target), view.SelectedPictureIndex()) << "the picture stays chosen on the new scene";
        // The picture chosen in place of a stand-in is selected once its layer goes in.
        if (c.route == Route::DeleteDuringPass)
            EXPECT_EQ(indexOf('C'), view.SelectedPictureIndex()) << "C's layer selected";
        // Laid out again, the locked picture stays whole where it was, in its own layer, between
        // the pictures it lay between; the others are laid out anew.
        if (c.route == Route::RandomOk || c.route == Route::AnotherScene || c.route == Route::DeleteDuringPass ||
            c.route == Route::CrossUnlaidDuringPass || c.route == Route::ClickUnlaidDuringPass) {
            const int b = layerOf('B');
            ASSERT_GE(b, 1);
            const CLayerInfo& locked = view.doc.layers.layers[size_t(b)];
            EXPECT_EQ(lockedBefore.serial, locked.serial) << "B keeps its layer";
            EXPECT_TRUE(locked.locked && locked.visible);
            if (!c.zoomedOut && c.route != Route::AnotherScene) {
                EXPECT_EQ(lockedBefore.location.x, locked.location.x) << "B stays where it was";
                EXPECT_EQ(lockedBefore.location.y, locked.location.y) << "B stays where it was";
            }
            EXPECT_EQ(lockedBefore.width, locked.width);
            EXPECT_EQ(lockedBefore.height, locked.height);
            EXPECT_EQ(lockedBefore.angle, locked.angle);
            EXPECT_EQ(lockedBefore.borderOn, locked.borderOn) << "B keeps its border";
            EXPECT_EQ(lockedBefore.borderShape, locked.borderShape);
            EXPECT_EQ(lockedBefore.borderWidth, locked.borderWidth);
            EXPECT_LT(layerOf('A'), b) << "A stays below B";
            if (indexOf('C') >= 0)
                EXPECT_GT(layerOf('C'), b) << "C stays above B";
        }
        if (c.route == Route::ListClick || c.route == Route::ListClickDelete) {
            EXPECT_EQ(layerOf('B'), view.doc.layers.currentId) << "the locked picture's layer selected";
            EXPECT_EQ(1, view.doc.layers.currentLocked) << "its menu shows it locked, to be unlocked";
            EXPECT_EQ(indexOf('B'), frame->pages.GetCurrentIndex());
        }
        // The note that says why nothing moved; none where something did.
        {
            // A note shown just before it waits for its second rather than being dropped.
            if (c.note)
                PumpUntil([&] {
                    const std::vector<std::wstring> shown = NoteTexts();
                    return std::find(shown.begin(), shown.end(), std::wstring(c.note)) != shown.end();
                });
            const std::vector<std::wstring> notes = NoteTexts();
            if (c.note)
                EXPECT_NE(notes.end(), std::find(notes.begin(), notes.end(), std::wstring(c.note))) << "the note";
            else if (!c.refused)
                EXPECT_EQ(notes.end(), std::find(notes.begin(), notes.end(), std::wstring(lockedNeighbour))) << "no note";
            CloseAllPopupWnd();
        }
        if (c.zoomedOut) {
            // Cancel leaves the zoom, and every layer where it lay on the page, as it was; laid
            // out anew, the locked picture stays where it lay on the page; otherwise the zoom stays.
            if (c.route != Route::RandomOk && c.route != Route::AnotherScene)
                EXPECT_EQ(zoomBefore, view.doc.zoom) << "the zoom";
            for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
                const CLayerInfo& layer = view.doc.layers.layers[i];
                const auto was = lyingBefore.find(layer.serial);
                const bool kept = c.route == Route::RandomCancel || (layer.locked && c.route != Route::AnotherScene) ||
                                  (c.route != Route::RandomOk && c.route != Route::AnotherScene);
                if (was == lyingBefore.end() || !kept)
                    continue;
                const ZVPOINTF place = pagePlace(view.doc, layer);
                EXPECT_NEAR(was->second.place.x, place.x, 0.5) << "layer " << layer.id << " on the page";
                EXPECT_NEAR(was->second.place.y, place.y, 0.5) << "layer " << layer.id << " on the page";
                EXPECT_EQ(was->second.width, layer.width) << "layer " << layer.id;
                EXPECT_EQ(was->second.height, layer.height) << "layer " << layer.id;
                EXPECT_EQ(was->second.angle, layer.angle) << "layer " << layer.id;
                EXPECT_EQ(was->second.borderOn, layer.borderOn) << "layer " << layer.id;
            }
            // Drawn where they lie, at the zoom shown: each layer's frame and the picture drawn
            // for it follow its place and the zoom.
            ExpectLayersDrawnWhereTheyLie(view);
            // Saved as shown: each layer at its place on the page, and every picture in the
            // picture written.
            const std::wstring shown = Path(L"zoomed.kqd");
            ASSERT_TRUE(frame->WritePage(shown));
            m_copies.push_back(shown);
            CLayerDocument written;
            ASSERT_TRUE(written.LoadProjectArchive(shown.c_str()));
            ASSERT_EQ(view.doc.layers.layers.size(), written.layers.layers.size());
            for (size_t i = 1; i < written.layers.layers.size(); ++i) {
                const CLayerInfo& layer = view.doc.layers.layers[i];
                const ZVPOINTF onScreen = pagePlace(view.doc, layer), saved = pagePlace(written, written.layers.layers[i]);
                EXPECT_NEAR(onScreen.x, saved.x, 1.0) << "layer " << layer.id << " saved where it lies";
                EXPECT_NEAR(onScreen.y, saved.y, 1.0) << "layer " << layer.id << " saved where it lies";
            }
            // The pictures lie on the page: none is drawn wholly off it.
            for (int i = 0; i < frame->pages.GetPictureCount(); ++i) {
                const CLayerInfo& layer = view.doc.layers.layers[size_t(view.LayerOfPicture(i))];
                const ZVPOINTF place = pagePlace(view.doc, layer);
                EXPECT_TRUE(place.x < float(view.doc.docWidth) && place.y < float(view.doc.docHeight) &&
                            place.x + float(layer.width) > 0 && place.y + float(layer.height) > 0)
                    << nameOf(i) << " lies on the page";
            }
        }
        // Refused whole: nothing on the clipboard, nothing marked.
        if (c.refused) {
            EXPECT_EQ(0, frame->modified);
            EXPECT_NE(-1, layerOf('B'));
            EXPECT_TRUE(view.doc.layers.layers[size_t(layerOf('B'))].locked);
        }
        // Cancel changes nothing: the layers above the background and the selection are as they
        // were.
        if (c.route == Route::RandomCancel) {
            std::vector<uint32_t> serials = {serialsBefore.front()};
            for (size_t i = 1; i < view.doc.layers.layers.size(); ++i)
                serials.push_back(view.doc.layers.layers[i].serial);
            EXPECT_EQ(serialsBefore, serials);
            ASSERT_NE(nullptr, view.doc.layers.GetCurrentLayer());
            EXPECT_EQ(selectedBefore, view.doc.layers.GetCurrentLayer()->serial);
            EXPECT_EQ(currentBefore, frame->pages.GetCurrentIndex());
            for (const CPagesManage::PictureLayout& before : cropsBefore) {
                const int index = frame->pages.FindPictureById(before.id);
                PagePicture now;
                ASSERT_TRUE(frame->pages.GetPicture(index, now));
                for (int corner = 0; corner < 4; ++corner)
                    EXPECT_TRUE(before.frame.points[corner].x == now.frame.points[corner].x &&
                                before.frame.points[corner].y == now.frame.points[corner].y)
                        << "picture " << index << "'s crop, corner " << corner;
            }
        }
        // The page's selection is the list's, the Image bar's and the commands' picture, or none
        // for each.
        {
            const int selected = view.SelectedPictureIndex();
            const int count = frame->pages.GetPictureCount();
            const int listed = frame->pages.GetCurrentIndex() >= 0 && frame->pages.GetCurrentIndex() < count ? frame->pages.GetCurrentIndex() : -1;
            EXPECT_EQ(selected, listed) << "the list";
            // The list highlights that picture, and none other, as it shows itself.
            int highlighted = -1;
            for (int i = 0; i < list.GetItemCount(); ++i)
                if (list.GetItemState(i) & KQLS_SELECTED)
                    highlighted = highlighted == -1 ? i : -3;
            EXPECT_EQ(selected, highlighted) << "the list's highlight";
            const CZVImage& shown = frame->imageBar.m_wndShots.GetPicture();
            PagePicture current;
            if (selected >= 0 && frame->pages.GetPicture(selected, current))
                EXPECT_EQ(long(current.image->GetWidth()), long(shown.IsValid() ? shown.GetWidth() : 0)) << "the Image bar";
            else
                EXPECT_FALSE(shown.IsValid()) << "the Image bar shows none";
            const PageFrameState state = frame->CommandState();
            // A locked picture keeps its picture: it is neither handed out nor flipped.
            const int changeable = state.currentLocked ? -1 : selected;
            const int handedOver = PageFrameCommandRule(ID_PAGE_TO_COSMET, state).state.enabled ? listed : -1;
            EXPECT_EQ(changeable, handedOver) << "a hand-over";
            // Flip mirrors the selected layer: the picture it shows, none for a text or a
            // sticker; with nothing selected there is nothing to mirror (-2: the background).
            int flipped = -1;
            if (PageFrameCommandRule(ID_IMAGE_FLIP_HORIZONTAL, state).state.enabled) {
                const CLayerInfo* layer = view.doc.layers.GetCurrentLayer();
                flipped = !layer || view.doc.layers.currentId < 1 ? -2 : view.PictureOfLayer(*layer);
            }
            EXPECT_EQ(changeable, flipped) << "Flip";
        }
        // A locked picture is refused before the user is asked anything.
        if (c.refused && (c.route == Route::Cross || c.route == Route::CrossClick))
            for (const std::wstring& box : g_boxes)
                EXPECT_EQ(std::wstring::npos, box.find(L"delete the layer")) << "asked before the note";
        // Saved whole.
        const std::wstring project = Path(L"identity.kqd");
        ASSERT_TRUE(frame->WritePage(project));
        m_copies.push_back(project);
        CLayerDocument read;
        ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
        int saved = 0;
        for (const CLayerInfo& layer : read.layers.layers)
            saved += layer.type == LAYER_IMAGE ? 1 : 0;
        EXPECT_EQ(frame->pages.GetPictureCount(), saved) << "saved";

        // The topmost picture that is not locked (a locked one is neither chosen nor handed out)
        // handed back and then flipped: only its own layer changes.
        char top = 0;
        for (const CLayerInfo& layer : view.doc.layers.layers)
            if (layer.type == LAYER_IMAGE && !layer.locked && view.PictureOfLayer(layer) >= 0)
                top = nameOf(view.PictureOfLayer(layer));
        ASSERT_NE(0, top);
        std::map<uint32_t, RGBQUAD> before;
        for (const CLayerInfo& layer : view.doc.layers.layers)
            if (layer.id > 0 && layer.source.IsValid())
                before[layer.serial] = centre(layer.source);
        handBack(top, 0, 255, 255);
        const uint32_t topSerial = view.doc.layers.layers[size_t(layerOf(top))].serial;
        for (const CLayerInfo& layer : view.doc.layers.layers) {
            if (layer.id == 0 || !before.count(layer.serial))
                continue;
            const RGBQUAD now = centre(layer.source), was = before[layer.serial];
            const bool cyan = now.rgbRed == 0 && now.rgbGreen == 255 && now.rgbBlue == 255;
            EXPECT_EQ(layer.serial == topSerial, cyan) << "layer " << layer.id;
            if (layer.serial != topSerial) {
                EXPECT_TRUE(now.rgbRed == was.rgbRed && now.rgbGreen == was.rgbGreen && now.rgbBlue == was.rgbBlue) << "layer " << layer.id;
            }
        }
        EXPECT_EQ(borders.count(top) ? borders[top] : 1, view.doc.layers.layers[size_t(layerOf(top))].borderOn);
        // Flipped where the page keeps it: only its own picture is another.
        select(top);
        std::vector<std::shared_ptr<const CKQImageFile>> kept;
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i)
            kept.push_back(PictureOf(*frame, i));
        frame->SendMessage(WM_COMMAND, ID_IMAGE_FLIP_HORIZONTAL);
        PumpPending();
        for (int i = 0; i < frame->pages.GetPictureCount(); ++i)
            EXPECT_EQ(nameOf(i) == top, PictureOf(*frame, i) != kept[size_t(i)]) << "picture " << nameOf(i);
    }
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

    // On a free scene the colour chosen stays through the reloads of that scene (Add, a picture
    // handed over, Permutation); another scene shows its own picture.
    ClosePage();
    const std::wstring scenes = BinDir() + L"\\Data\\Page\\FreeScene\\";
    frame = OpenPage(scenes + L"Sand.webp", PAGE_FREE_SCENE, {Sample(L"Lakeside.jpg")});
    ASSERT_NE(nullptr, frame);
    const auto pageColour = [&] {
        const CLayerInfo* page = frame->view.doc.layers.GetLayer(0);
        const CZVImage& shown = page->source.IsValid() ? page->source : page->displayed;
        return shown.GetPixelColor(2, 2, false);
    };
    frame->SetBackgroundColour(0xFF000080u);
    EXPECT_EQ(128, pageColour().rgbBlue);
    frame->AddPictureFiles({Sample(L"Portrait.jpg")});
    frame->ReloadTemplate();
    ASSERT_TRUE(frame->view.ApplyRandomPlacement(frame->view.GetRandomPlacement()));
    WaitForPage(*frame);
    EXPECT_EQ(128, pageColour().rgbBlue);
    EXPECT_EQ(0, pageColour().rgbRed);
    ASSERT_TRUE(frame->view.LoadTemplate((scenes + L"WoodenTable.webp").c_str(), PAGE_FREE_SCENE));
    WaitForPage(*frame);
    const auto coloured = [&] {
        const RGBQUAD shown = pageColour();
        return shown.rgbRed == 0 && shown.rgbGreen == 0 && shown.rgbBlue == 128;
    };
    EXPECT_FALSE(coloured());

    // A scene chosen from the list shows its own picture too: the first one after the tab (laid
    // out whole) and a later one (its picture only), through a Random permutation after it.
    CKQSceneListView& list = LoadedSceneList(*frame);
    const auto indexOf = [&](const wchar_t* name) { return SceneIndex(list, name); };
    ASSERT_GE(indexOf(L"Sand"), 0);
    ASSERT_GE(indexOf(L"Studio"), 0);
    frame->SetBackgroundColour(0xFF000080u);
    ASSERT_TRUE(coloured());
    frame->methodBar.SelectTab(PAGE_FREE_SCENE);
    list.OnItemClicked(indexOf(L"Sand"));
    WaitForPage(*frame);
    EXPECT_FALSE(coloured()) << "the first scene after the tab";
    frame->SetBackgroundColour(0xFF000080u);
    ASSERT_TRUE(coloured());
    list.OnItemClicked(indexOf(L"Studio"));
    WaitForPage(*frame);
    EXPECT_FALSE(coloured()) << "a later scene";
    frame->sourceBar.m_wndList.OnToolBarItemClicked(SRCLV_CMD_RANDOM);
    WaitForPage(*frame);
    EXPECT_FALSE(coloured()) << "a Random permutation after it";
}

// "Copy to clipboard" puts the whole page, at its own size, on the clipboard as a DIB.
TEST_F(PageCommandsTest, CopyToClipboardGivesTheWholePage)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    frame->view.doc.zoom = 0.3f;
    frame->SendMessage(WM_COMMAND, ID_STATUS_CLIPBOARD);
    const SIZE copied = ClipboardPictureSize();
    const SIZE page = frame->view.GetCanvasSize();
    EXPECT_EQ(page.cx, copied.cx);
    EXPECT_EQ(page.cy, copied.cy);
}

// An empty slot's "+" placeholder is for the user at the screen: what the page gives away (a
// project and its preview, a flat picture, the clipboard) shows the page there, and the screen
// keeps it.
TEST_F(PageCommandsTest, EmptySlotsLeaveNoPlaceholderInWhatThePageGives)
{
    CMainFramePage* frame =
        OpenPage(BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE, {Sample(L"Lakeside.jpg")});
    ASSERT_NE(nullptr, frame);
    CPageView& view = frame->view;
    PagePicture empty;
    ASSERT_TRUE(frame->pages.GetPicture(1, empty));
    ASSERT_FALSE(empty.hasPicture);
    const int layers = view.GetLayerCount();
    ASSERT_EQ(3, layers);   // the page and two slots
    // The second slot's box is 620, 40, 550 x 720 on a plain white page of 1200 x 800; its
    // placeholder is yellow with the icon in its middle.
    const auto whiteThere = [](const CZVImage& page, long width) {
        const double scale = double(page.GetWidth()) / double(width);
        bool white = true;
        for (long y : {200L, 400L, 600L})
            for (long x : {700L, 895L, 1100L}) {
                const RGBQUAD c = page.GetPixelColor(long(x * scale), long(page.GetHeight()) - 1 - long(y * scale), false);
                white = white && c.rgbRed > 240 && c.rgbGreen > 240 && c.rgbBlue > 240;
            }
        return white;
    };
    const SIZE size = view.GetCanvasSize();
    ASSERT_EQ(1200, size.cx);
    CZVImage screen;
    ASSERT_TRUE(view.doc.RenderPreview(screen));
    EXPECT_FALSE(whiteThere(screen, size.cx));   // the screen shows the placeholder

    const std::wstring project = Path(L"empty.kqd"), flat = Path(L"empty.png");
    ASSERT_TRUE(frame->WritePage(project));
    ASSERT_TRUE(frame->WritePage(flat));
    CLayerDocument read;
    ASSERT_TRUE(read.LoadProjectArchive(project.c_str()));
    EXPECT_EQ(size_t(layers - 1), read.layers.layers.size());
    CZVImage preview, picture;
    ASSERT_TRUE(preview.LoadKQDPreview(project.c_str()));
    EXPECT_TRUE(whiteThere(preview, size.cx));
    ASSERT_TRUE(picture.LoadFile(flat.c_str()));
    EXPECT_TRUE(whiteThere(picture, size.cx));
    frame->SendMessage(WM_COMMAND, ID_STATUS_CLIPBOARD);
    CZVImage copied;
    ASSERT_TRUE(::OpenClipboard(nullptr));
    const bool read2 = copied.CreateFromHANDLE(::GetClipboardData(CF_DIB));
    ::CloseClipboard();
    ASSERT_TRUE(read2);
    EXPECT_TRUE(whiteThere(copied, size.cx));
    // The screen keeps the placeholder, selected as before.
    EXPECT_EQ(layers, view.GetLayerCount());
    ASSERT_TRUE(view.doc.RenderPreview(screen));
    EXPECT_FALSE(whiteThere(screen, size.cx));
    for (const std::wstring& path : {project, flat})
        ::DeleteFileW(path.c_str());
}

// Added files that cannot be read are left out; the others join the page.
TEST_F(PageCommandsTest, AddedFilesThatCannotBeReadAreLeftOut)
{
    // A text file named as a picture and an empty picture file: one box names both, as the
    // combiner's does, and waits to be read; added or dropped on the page alike.
    const std::wstring text = Path(L"notes.png"), empty = Path(L"empty.jpg");
    FILE* file = _wfopen(text.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    fputs("not a picture\n", file);
    fclose(file);
    file = _wfopen(empty.c_str(), L"wb");
    ASSERT_NE(nullptr, file);
    fclose(file);
    const std::vector<std::wstring> files = {text, Sample(L"Badge.png"), Sample(L"missing.jpg"), Sample(L"Flowers.webp"), empty};
    const struct {
        const char* name;
        std::function<void(CMainFramePage&)> add;
    } routes[] = {
        {"Add", [&](CMainFramePage& frame) { frame.AddPictureFiles(files); }},
        {"drop", [&](CMainFramePage& frame) {
             frame.view.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)));
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        ClosePage();
        CMainFramePage* frame = OpenFilledPage();
        ASSERT_NE(nullptr, frame);
        g_boxes.clear();
        route.add(*frame);
        WaitForPage(*frame);
        EXPECT_EQ(4, frame->pages.GetPictureCount());
        if (std::string(route.name) == "Add") {
            EXPECT_EQ(1, frame->arrived);   // the command line's route: the files are where they were
            EXPECT_EQ(Sample(L"Flowers.webp"), frame->lastFile);
        }
        ASSERT_EQ(1u, g_boxes.size());
        EXPECT_NE(std::wstring::npos, g_boxes[0].find(TranslateString(L"Fail to load !")));
        for (const wchar_t* name : {L"notes.png", L"missing.jpg", L"empty.jpg"})
            EXPECT_NE(std::wstring::npos, g_boxes[0].find(name)) << name;
        EXPECT_EQ(std::wstring::npos, g_boxes[0].find(L"Badge.png"));
    }
    for (const std::wstring& path : {text, empty})
        ::DeleteFileW(path.c_str());
}

// Every mode the page gives its picture to (the editor, the cosmetics, the effect studio) gets it
// whole, as the page holds it, under its code; the crop stays the page's. Closed unchanged, the
// mode gives nothing back: the page keeps its picture byte for byte and its crop, and stays
// unchanged. A picture changed there comes back to the picture that went out, its crop kept.
// The editor gets the picture whole and its crop stays the page's; cosmetics and the effect
// studio get the part its slot shows, at the picture's own resolution, and what they give back
// goes to that part, the rest of the picture and its crop kept. A mode that changed nothing
// changes nothing.
TEST_F(PageCommandsTest, HandOversGiveEachModeItsPictureAndTakeBackOnlyAChange)
{
    // A landscape (Lakeside) and a portrait (Portrait) in the template's two tall slots.
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    const struct {
        UINT command;
        ModeKind kind;
        int32_t code;
    } modes[] = {{ID_PAGE_TO_EDITOR, ModeKind::Editor, kPageToEditor},
                 {ID_PAGE_TO_COSMET, ModeKind::Cosmet, kPageToCosmet},
                 {ID_PAGE_TO_EFFECT, ModeKind::Effect, kPageToEffect}};
    const auto leftHalf = [&](int slot) {
        // A crop frame of the picture's left half, which no fit gives.
        PagePicture picture;
        EXPECT_TRUE(frame->pages.GetPicture(slot, picture));
        CRotateTracker half = picture.frame;
        for (int i : {1, 2})
            half.points[i].x = (half.points[0].x + half.points[i].x) / 2;
        EXPECT_TRUE(frame->pages.SetCurrentFrame(half));
        return half;
    };
    const auto sameFrame = [](const CRotateTracker& a, const CRotateTracker& b) {
        for (int i = 0; i < 4; ++i)
            if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
                return false;
        return true;
    };
    for (const auto& mode : modes)
        for (int slot : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "code " << mode.code << ", slot " << slot);
            SelectSlot(*frame, slot);
            const CRotateTracker half = leftHalf(slot);
            PagePicture before;
            ASSERT_TRUE(frame->pages.GetPicture(slot, before));
            ASSERT_TRUE(before.image);
            const CZVImage kept(*before.image);
            frame->modified = 0;

            frame->SendMessage(WM_COMMAND, mode.command);
            PumpPending();
            IModeTarget* target = app->GetModeTarget(mode.kind);
            ASSERT_NE(nullptr, target);
            EXPECT_EQ(mode.code, target->GetOpenerCode());
            EXPECT_FALSE(frame->IsWindowVisible());
            CWnd* modeWindow = nullptr;
            const CLayerDocument* arrived = nullptr;
            if (mode.kind == ModeKind::Editor) {
                ASSERT_NE(nullptr, app->m_pEditorFrame);
                modeWindow = app->m_pEditorFrame;
                auto* child = dynamic_cast<CChildFrame*>(app->m_pEditorFrame->MDIGetActive());
                ASSERT_NE(nullptr, child);
                arrived = &child->view.doc;
            } else {
                auto* other = dynamic_cast<CModeFrame*>(target);
                ASSERT_NE(nullptr, other);
                ASSERT_NE(nullptr, other->View());
                modeWindow = other;
                arrived = &other->View()->doc;
            }
            // The editor: the whole picture, in its own shape. The others: the part the slot shows,
            // the picture's own pixels: all its height, half the width the slot showed.
            if (mode.kind == ModeKind::Editor) {
                EXPECT_EQ(long(kept.GetWidth()), long(arrived->docWidth));
                EXPECT_EQ(long(kept.GetHeight()), long(arrived->docHeight));
            } else {
                CZVImage part;
                RECT where = {};
                ASSERT_TRUE(frame->pages.CutShownPart(slot, part, where));
                EXPECT_EQ(where.right - where.left, long(arrived->docWidth));
                EXPECT_EQ(where.bottom - where.top, long(arrived->docHeight));
                EXPECT_LT(where.right - where.left, long(kept.GetWidth()));
                const CLayerInfo* got = arrived->layers.layers.empty() ? nullptr : &arrived->layers.layers[0];
                ASSERT_NE(nullptr, got);
                CZVImage own;
                ASSERT_TRUE(PartOf(kept, where, own));
                EXPECT_TRUE(SamePicturePixels(own, got->source)) << "the picture's own pixels";
            }

            g_boxAnswer = IDNO;   // nothing saved there
            modeWindow->SendMessage(WM_CLOSE);
            PumpPending();
            g_boxAnswer = IDOK;
            EXPECT_EQ(nullptr, app->GetModeTarget(mode.kind));
            EXPECT_TRUE(frame->IsWindowVisible());
            EXPECT_EQ(0, frame->modified) << "closed unchanged";
            PagePicture back;
            ASSERT_TRUE(frame->pages.GetPicture(slot, back));
            EXPECT_EQ(before.image, back.image);
            ASSERT_TRUE(back.image);
            EXPECT_TRUE(SamePicturePixels(kept, *back.image)) << "the page's picture byte for byte";
            EXPECT_TRUE(sameFrame(half, back.frame)) << "the crop kept";
            WaitForPage(*frame);
        }

    // Changed in the cosmetics: the part that went out takes it, wherever the page's choice went
    // meanwhile; the rest of the picture and its crop stay. Back at half its size (the mode
    // worked on it smaller), it is scaled to the part: the picture keeps its resolution. Back in
    // another shape (turned a quarter), it cannot lie there unbent: it joins the page as a
    // picture of its own, the picture it came from kept whole, and a note says so. The page is
    // changed, and the choice made meanwhile stays: the page, the current picture and the Image
    // bar are on slot 0.
    enum class Back { GreenBand, HalfSizeGreen, Turned };
    for (const Back how : {Back::GreenBand, Back::HalfSizeGreen, Back::Turned}) {
        SCOPED_TRACE(how == Back::GreenBand ? "a green band down its left side" : how == Back::HalfSizeGreen ? "green, at half its size" : "turned a quarter");
        SelectSlot(*frame, 1);
        const CRotateTracker half = leftHalf(1);
        PagePicture whole;
        ASSERT_TRUE(frame->pages.GetPicture(1, whole));
        const CZVImage wholeBefore(*whole.image);
        CZVImage changed;
        RECT part = {};
        ASSERT_TRUE(frame->pages.CutShownPart(1, changed, part));
        const long partWidth = part.right - part.left, partHeight = part.bottom - part.top;
        ASSERT_GT(std::abs(partWidth - partHeight), 10) << "a part that is not square: turned, it has another shape";
        if (how == Back::GreenBand) {
            changed.SetRectColor(RECT{0, 0, long(changed.GetWidth()) / 4, long(changed.GetHeight())}, RGBQUAD{0, 255, 0, 0});
        } else if (how == Back::HalfSizeGreen) {
            ASSERT_TRUE(changed.Create(DWORD(partWidth / 2), DWORD(partHeight / 2), 24));
            changed.SetRectColor(RECT{0, 0, partWidth / 2, partHeight / 2}, RGBQUAD{0, 255, 0, 0});
        } else {
            ASSERT_TRUE(changed.RotateLeft());
        }
        frame->modified = 0;
        CloseAllPopupWnd();
        frame->SendMessage(WM_COMMAND, ID_PAGE_TO_COSMET);
        PumpUntil([&] { return app->GetModeTarget(ModeKind::Cosmet) != nullptr; });
        ASSERT_NE(nullptr, app->GetModeTarget(ModeKind::Cosmet));
        SelectSlot(*frame, 0);
        modeframe::HandBack(ModeKind::Cosmet, kPageToCosmet, &changed, nullptr);
        PumpUntil([&] { return frame->modified == 1; });
        EXPECT_EQ(1, frame->modified);
        WaitForPage(*frame);
        PagePicture back, first;
        ASSERT_TRUE(frame->pages.GetPicture(1, back));
        ASSERT_TRUE(frame->pages.GetPicture(0, first));
        ASSERT_TRUE(back.image);
        EXPECT_EQ(wholeBefore.GetWidth(), back.image->GetWidth()) << "the picture at its own size";
        EXPECT_EQ(wholeBefore.GetHeight(), back.image->GetHeight());
        CZVImage inPart;
        ASSERT_TRUE(PartOf(*back.image, part, inPart));
        if (how == Back::GreenBand) {
            EXPECT_TRUE(SamePicturePixels(changed, inPart)) << "the change where the slot shows it";
        } else if (how == Back::HalfSizeGreen) {
            CZVImage green;
            ASSERT_TRUE(green.Create(DWORD(partWidth), DWORD(partHeight), 24));
            green.SetRectColor(RECT{0, 0, partWidth, partHeight}, RGBQUAD{0, 255, 0, 0});
            EXPECT_TRUE(SamePicturePixels(green, inPart)) << "the change scaled to the part the slot shows";
        } else {
            EXPECT_TRUE(SamePicturePixels(wholeBefore, *back.image)) << "the picture it came from kept whole";
            bool added = false;
            for (int i = 0; i < frame->pages.GetPictureCount() && !added; ++i) {
                PagePicture other;
                added = frame->pages.GetPicture(i, other) && other.image && SamePicturePixels(changed, *other.image);
            }
            EXPECT_TRUE(added) << "what came back, whole, as a picture of its own";
            const std::wstring note = L"The picture came back in another shape: it was added as a picture of its own.";
            EXPECT_TRUE(PumpUntil([&] {
                const std::vector<std::wstring> notes = NoteTexts();
                return std::find(notes.begin(), notes.end(), note) != notes.end();
            })) << "the note";
            CloseAllPopupWnd();
        }
        const RECT beside = {part.right, 0, long(wholeBefore.GetWidth()), long(wholeBefore.GetHeight())};
        ASSERT_LT(beside.left, beside.right);
        CZVImage besideBefore, besideAfter;
        ASSERT_TRUE(PartOf(wholeBefore, beside, besideBefore));
        ASSERT_TRUE(PartOf(*back.image, beside, besideAfter));
        EXPECT_TRUE(SamePicturePixels(besideBefore, besideAfter)) << "the rest of the picture kept";
        EXPECT_TRUE(sameFrame(half, back.frame)) << "its crop kept";
        EXPECT_EQ(Sample(L"Lakeside.jpg"), first.path) << "the other picture untouched";
        EXPECT_EQ(1, frame->view.doc.layers.currentId) << "slot 0 stays chosen";
        EXPECT_EQ(0, frame->pages.GetCurrentIndex());
        EXPECT_TRUE(SamePicturePixels(*first.image, frame->imageBar.m_wndShots.GetPicture()));
    }
}

// A picture handed to the editor and back is drawn where it lies on the page at the zoom the page
// shows when it comes back, whatever zoom the page had when it left, took while it was away (a
// zoom command, a window of another size shown fitted) or takes before the picture is laid in:
// every layer keeps its place and size on the page, and is framed and drawn there at that zoom.
TEST_F(PageCommandsTest, APictureBackFromTheEditorIsDrawnAtTheZoomShown)
{
    enum class When { Never, BeforeLeaving, WhileAway, ResizedAway, AwayThenFitted, BeforeLaidIn };
    const struct {
        const char* name;
        When when;
        bool cropped = false;   // comes back of another shape (half as wide)
    } zooms[] = {
        {"the zoom unchanged", When::Never},
        {"zoomed out before it left", When::BeforeLeaving},
        {"zoomed out while it was away", When::WhileAway},
        {"the window resized while it was away, the page fitted", When::ResizedAway},
        {"zoomed out while away, then fitted again", When::AwayThenFitted},
        {"zoomed in after it came back, before it was laid in", When::BeforeLaidIn},
        {"zoomed out before it left, cropped in the editor", When::BeforeLeaving, true},
        {"zoomed out while it was away, cropped in the editor", When::WhileAway, true},
    };
    const auto pagePlace = [](const CLayerDocument& doc, const CLayerInfo& layer) {
        return ZVPOINTF{(layer.location.x - float(doc.canvasRect.left)) / doc.zoom,
                        (layer.location.y - float(doc.canvasRect.top)) / doc.zoom};
    };
    for (const bool free : {true, false})
        for (const auto& z : zooms) {
            SCOPED_TRACE(testing::Message() << (free ? "free scene, " : "template, ") << z.name);
            ClosePage();
            CMainFramePage* frame =
                free ? OpenPage(BinDir() + L"\\Data\\Page\\FreeScene\\Sand.webp", PAGE_FREE_SCENE,
                                {Sample(L"Lakeside.jpg"), Sample(L"Portrait.jpg"), Sample(L"Flowers.webp")})
                     : OpenFilledPage();
            ASSERT_NE(nullptr, frame);
            CPageView& view = frame->view;
            const int picture = free ? 2 : 1;
            if (free)
                ASSERT_TRUE(frame->sourceBar.m_wndList.OnItemClicked(picture));
            else
                SelectSlot(*frame, picture);
            PumpPending();
            ASSERT_EQ(picture, frame->pages.GetCurrentIndex());
            const int handed = view.LayerOfPicture(picture);
            ASSERT_GE(handed, 1);
            const uint32_t handedSerial = view.doc.layers.layers[size_t(handed)].serial;
            const float fittedAtStart = view.doc.zoom;
            if (z.when == When::BeforeLeaving) {
                frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
                PumpPending();
            }
            // Every layer as it lies on the page, by its identity.
            struct Lying {
                ZVPOINTF place;
                int32_t width, height;
            };
            std::map<uint32_t, Lying> before;
            for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
                const CLayerInfo& layer = view.doc.layers.layers[i];
                before[layer.serial] = Lying{pagePlace(view.doc, layer), layer.width, layer.height};
            }

            frame->SendMessage(WM_COMMAND, ID_PAGE_TO_EDITOR);
            PumpPending();
            ASSERT_NE(nullptr, app->m_pEditorFrame);
            auto* child = dynamic_cast<CChildFrame*>(app->m_pEditorFrame->MDIGetActive());
            ASSERT_NE(nullptr, child);
            EXPECT_FALSE(frame->IsWindowVisible());
            // Painted over in the editor: one colour, of the picture's own size.
            {
                CDocumentLockScope hold(child->view.doc.lock);
                CLayerInfo& base = child->view.doc.layers.layers[0];
                if (z.cropped) {
                    CZVImage half;
                    ASSERT_TRUE(half.Create(std::max(1UL, base.displayed.GetWidth() / 2), base.displayed.GetHeight(), 24));
                    base.displayed.Transfer(half);
                }
                const RECT whole = {0, 0, long(base.displayed.GetWidth()), long(base.displayed.GetHeight())};
                base.displayed.SetRectColor(whole, RGBQUAD{255, 0, 255, 255});
                base.source.Copy(base.displayed);
                base.ClearZoomedCopy();
            }
            if (z.when == When::WhileAway || z.when == When::AwayThenFitted) {
                frame->SendMessage(WM_COMMAND, ID_ZOOM_OUT_STEP);
                PumpPending();
            }
            if (z.when == When::AwayThenFitted) {
                frame->SendMessage(WM_COMMAND, ID_ZOOM_FIT);
                PumpPending();
            }
            if (z.when == When::ResizedAway) {
                ASSERT_NEAR(view.FitZoom(), view.doc.zoom, 0.001f) << "shown fitted";
                frame->MoveWindow(0, 0, 900, 640);
                PumpPending();
            }
            if (z.when == When::BeforeLaidIn)
                view.HoldResults(true);
            g_boxAnswer = IDNO;
            app->m_pEditorFrame->SendMessage(WM_CLOSE);
            PumpPending();
            g_boxAnswer = IDYES;
            if (app->m_pEditorFrame && app->m_pEditorFrame->m_hWnd)
                app->m_pEditorFrame->DestroyWindow();
            app->m_pEditorFrame = nullptr;
            EXPECT_TRUE(frame->IsWindowVisible());
            if (z.when == When::BeforeLaidIn) {
                ASSERT_TRUE(PumpUntil([&] { return !frame->pages.IsRendering(); }, 30000));
                frame->SendMessage(WM_COMMAND, ID_ZOOM_IN_STEP);
                PumpPending();
                view.HoldResults(false);
            }
            WaitForPage(*frame);
            // The zoom the row asks for is the one shown.
            if (z.when == When::Never || z.when == When::AwayThenFitted)
                EXPECT_NEAR(fittedAtStart, view.doc.zoom, 0.001f) << "the fitted zoom";
            else
                EXPECT_GT(std::fabs(fittedAtStart - view.doc.zoom), 0.001f) << "another zoom";

            // Back in its own layer, in the editor's colour.
            const int back = view.LayerOfPicture(picture);
            ASSERT_GE(back, 1);
            const CLayerInfo& shown = view.doc.layers.layers[size_t(back)];
            if (free)
                EXPECT_EQ(handedSerial, shown.serial) << "its own layer";
            const RGBQUAD centre = const_cast<CZVImage&>(shown.source).GetPixelColor(long(shown.source.GetWidth() / 2), long(shown.source.GetHeight() / 2), false);
            EXPECT_TRUE(centre.rgbRed == 255 && centre.rgbGreen == 0 && centre.rgbBlue == 255) << "the editor's picture";
            // Where each layer lay on the page, of its size there.
            for (size_t i = 1; i < view.doc.layers.layers.size(); ++i) {
                const CLayerInfo& layer = view.doc.layers.layers[i];
                const auto was = before.find(layer.serial);
                if (was == before.end())
                    continue;
                const ZVPOINTF place = pagePlace(view.doc, layer);
                if (z.cropped && free && layer.serial == handedSerial) {
                    // Of its new shape, about the area it had, about the same middle.
                    const Lying& w = was->second;
                    EXPECT_NEAR(w.place.x + float(w.width) / 2, place.x + float(layer.width) / 2, 1.5) << "the middle";
                    EXPECT_NEAR(w.place.y + float(w.height) / 2, place.y + float(layer.height) / 2, 1.5) << "the middle";
                    EXPECT_NEAR(double(w.width) * w.height, double(layer.width) * layer.height, 0.03 * double(w.width) * w.height) << "the area";
                    EXPECT_LT(layer.width, w.width) << "its new shape";
                    continue;
                }
                EXPECT_NEAR(was->second.place.x, place.x, 1.0) << "layer " << layer.id << " on the page";
                EXPECT_NEAR(was->second.place.y, place.y, 1.0) << "layer " << layer.id << " on the page";
                EXPECT_NEAR(was->second.width, layer.width, 1) << "layer " << layer.id;
                EXPECT_NEAR(was->second.height, layer.height, 1) << "layer " << layer.id;
            }
            // Framed and drawn there at the zoom shown.
            ExpectLayersDrawnWhereTheyLie(view);
            // The page drawn shows the editor's colour in the middle of the picture's layer.
            {
                const ZVPOINTF place = pagePlace(view.doc, shown);
                const float zoom = view.doc.zoom;
                const POINT middle = {LONG(float(view.doc.canvasRect.left) + (place.x + float(shown.width) / 2) * zoom) - LONG(view.doc.hPos * view.doc.hStep),
                                      LONG(float(view.doc.canvasRect.top) + (place.y + float(shown.height) / 2) * zoom) - LONG(view.doc.vPos * view.doc.vStep)};
                CRect client;
                view.GetClientRect(&client);
                if (client.PtInRect(middle)) {
                    HDC dc = ::GetDC(view.m_hWnd);
                    const COLORREF drawn = ::GetPixel(dc, middle.x, middle.y);
                    ::ReleaseDC(view.m_hWnd, dc);
                    EXPECT_EQ(RGB(255, 0, 255), drawn) << "drawn at its place on the screen";
                }
            }
        }
}

// A slot showing the left half of its photo (the portrait, which its tall slot shows without
// bands) goes to the effect studio, which draws a frame on it: back on the page the slot shows
// that frame along its edges, around what it showed before. The
// editor's route keeps the whole picture and its crop (above).
TEST_F(PageCommandsTest, AFrameDrawnInTheStudioLiesAroundWhatTheSlotShows)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    SelectSlot(*frame, 1);
    PagePicture picture;
    ASSERT_TRUE(frame->pages.GetPicture(1, picture));
    CRotateTracker half = picture.frame;
    for (int i : {1, 2})
        half.points[i].x = (half.points[0].x + half.points[i].x) / 2;
    ASSERT_TRUE(frame->pages.SetCurrentFrame(half));
    frame->pages.QueuePicture(1);
    WaitForPage(*frame);
    const auto at = [](const CZVImage& image, long x, long y) {
        return const_cast<CZVImage&>(image).GetPixelColor(x, long(image.GetHeight()) - 1 - y, false);
    };
    const auto alike = [](RGBQUAD a, RGBQUAD b) {
        return std::abs(a.rgbRed - b.rgbRed) < 24 && std::abs(a.rgbGreen - b.rgbGreen) < 24 && std::abs(a.rgbBlue - b.rgbBlue) < 24;
    };
    const CZVImage before(frame->view.doc.layers.layers[2].source);
    ASSERT_TRUE(before.IsValid());
    const long w = long(before.GetWidth()), h = long(before.GetHeight());

    frame->SendMessage(WM_COMMAND, ID_PAGE_TO_EFFECT);
    PumpUntil([&] { return app->GetModeTarget(ModeKind::Effect) != nullptr; });
    auto* studio = dynamic_cast<CModeFrame*>(app->GetModeTarget(ModeKind::Effect));
    ASSERT_NE(nullptr, studio);
    ASSERT_NE(nullptr, studio->View());
    // The studio draws a magenta frame, a fifth of the picture's side wide, on the part it got.
    CZVImage framed;
    RECT part = {};
    ASSERT_TRUE(frame->pages.CutShownPart(1, framed, part));
    ASSERT_EQ(long(framed.GetWidth()), long(studio->View()->doc.docWidth)) << "the studio has the slot's part";
    ASSERT_EQ(long(framed.GetHeight()), long(studio->View()->doc.docHeight));
    const long fw = long(framed.GetWidth()), fh = long(framed.GetHeight());
    const long side = std::min(fw, fh) / 5;
    const RGBQUAD magenta = {255, 0, 255, 0};
    for (const RECT& band : {RECT{0, 0, fw, side}, RECT{0, fh - side, fw, fh}, RECT{0, 0, side, fh}, RECT{fw - side, 0, fw, fh}})
        framed.SetRectColor(band, magenta);
    modeframe::HandBack(ModeKind::Effect, kPageToEffect, &framed, nullptr);
    studio->DestroyWindow();
    app->m_pEffectFrame = nullptr;
    frame->ShowWindow(SW_SHOWNORMAL);
    PumpPending();
    WaitForPage(*frame);
    EXPECT_EQ(1, frame->modified);

    const CZVImage& after = frame->view.doc.layers.layers[2].source;
    ASSERT_EQ(w, long(after.GetWidth()));
    ASSERT_EQ(h, long(after.GetHeight()));
    // Inside the slot's white outline, on each side: the frame (half its width in).
    const long inX = std::max(1L, side * w / fw / 2), inY = std::max(1L, side * h / fh / 2);
    for (const POINT p : {POINT{inX, h / 2}, POINT{w - 1 - inX, h / 2}, POINT{w / 2, inY}, POINT{w / 2, h - 1 - inY}})
        EXPECT_TRUE(alike(magenta, at(after, p.x, p.y))) << "the frame at " << p.x << ", " << p.y;
    // Within it, what the slot showed before.
    for (const POINT p : {POINT{w / 2, h / 2}, POINT{w / 4, h / 3}, POINT{3 * w / 4, 2 * h / 3}})
        EXPECT_TRUE(alike(at(before, p.x, p.y), at(after, p.x, p.y))) << "the picture at " << p.x << ", " << p.y;
    // The part handed to the studio is framed in the page's picture, which keeps its size.
    PagePicture back;
    ASSERT_TRUE(frame->pages.GetPicture(1, back));
    EXPECT_EQ(picture.image->GetWidth(), back.image->GetWidth());
    EXPECT_EQ(picture.image->GetHeight(), back.image->GetHeight());
    CZVImage inPart;
    ASSERT_TRUE(PartOf(*back.image, part, inPart));
    EXPECT_TRUE(SamePicturePixels(framed, inPart));
}

// A photo in a slot that shows it with the slot's bands around it (a portrait in a square slot
// of Grid3x2) goes to the effect studio or the cosmetics as the photo alone, at its own
// resolution; what comes back is the photo at that resolution, with no band colour in it, and a
// larger layout draws it from all its pixels.
TEST_F(PageCommandsTest, APhotoFromALetterboxedSlotGoesOutAndComesBackWithoutTheBands)
{
    const struct {
        UINT command;
        ModeKind kind;
        int32_t code;
    } modes[] = {{ID_PAGE_TO_EFFECT, ModeKind::Effect, kPageToEffect}, {ID_PAGE_TO_COSMET, ModeKind::Cosmet, kPageToCosmet}};
    const auto bandColour = [](RGBQUAD c) {
        // The slots' fill, FFE488.
        return std::abs(int(c.rgbRed) - 0xFF) < 8 && std::abs(int(c.rgbGreen) - 0xE4) < 8 && std::abs(int(c.rgbBlue) - 0x88) < 8;
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(testing::Message() << "code " << mode.code);
        ClosePage();
        CMainFramePage* frame = OpenPage(BinDir() + L"\\Data\\Page\\Template\\Grid3x2.jpg", PAGE_TEMPLATE, {Sample(L"Portrait.jpg")});
        ASSERT_NE(nullptr, frame);
        SelectSlot(*frame, 0);
        PagePicture before;
        ASSERT_TRUE(frame->pages.GetPicture(0, before));
        ASSERT_TRUE(before.image);
        const CZVImage photo(*before.image);
        const long pw = long(photo.GetWidth()), ph = long(photo.GetHeight());
        // The slot shows the portrait between two bands.
        const CLayerInfo* slot = frame->view.doc.layers.GetLayer(1);
        ASSERT_NE(nullptr, slot);
        int bandColumns = 0;
        for (long x = 0; x < long(slot->source.GetWidth()); ++x)
            bandColumns += bandColour(const_cast<CZVImage&>(slot->source).GetPixelColor(x, long(slot->source.GetHeight()) / 2, false)) ? 1 : 0;
        ASSERT_GT(bandColumns, 4) << "the slot has bands";
        const RECT box = frame->pages.m_template.Lock()[0].box;

        frame->SendMessage(WM_COMMAND, mode.command);
        PumpUntil([&] { return app->GetModeTarget(mode.kind) != nullptr; });
        auto* other = dynamic_cast<CModeFrame*>(app->GetModeTarget(mode.kind));
        ASSERT_NE(nullptr, other);
        ASSERT_NE(nullptr, other->View());
        // The part of the photo the slot shows, all its width (the bands are beside it), in the
        // photo's own pixels: wider than the slot, no band in it.
        CZVImage part;
        RECT where = {};
        ASSERT_TRUE(frame->pages.CutShownPart(0, part, where));
        EXPECT_EQ(0, where.left);
        EXPECT_EQ(pw, where.right) << "the photo's whole width: the bands are not the photo's";
        EXPECT_GT(where.right - where.left, box.right - box.left) << "the photo's own resolution";
        const long partWidth = where.right - where.left, partHeight = where.bottom - where.top;
        EXPECT_GT(partHeight, ph * 9 / 10);
        EXPECT_EQ(partWidth, long(other->View()->doc.docWidth));
        EXPECT_EQ(partHeight, long(other->View()->doc.docHeight));
        const CLayerInfo* got = other->View()->doc.layers.GetLayer(0);
        ASSERT_NE(nullptr, got);
        CZVImage own;
        ASSERT_TRUE(PartOf(photo, where, own));
        EXPECT_TRUE(SamePicturePixels(own, got->source)) << "the photo alone, no band";

        // The mode draws a magenta frame around the part it got.
        CZVImage changed(own);
        const long side = std::min(partWidth, partHeight) / 10;
        const RGBQUAD magenta = {255, 0, 255, 0};
        for (const RECT& band : {RECT{0, 0, partWidth, side}, RECT{0, partHeight - side, partWidth, partHeight},
                                 RECT{0, 0, side, partHeight}, RECT{partWidth - side, 0, partWidth, partHeight}})
            changed.SetRectColor(band, magenta);
        modeframe::HandBack(mode.kind, mode.code, &changed, nullptr);
        other->DestroyWindow();
        if (mode.kind == ModeKind::Effect)
            app->m_pEffectFrame = nullptr;
        else
            app->m_pCosmetFrame = nullptr;
        frame->ShowWindow(SW_SHOWNORMAL);
        PumpPending();
        WaitForPage(*frame);
        EXPECT_EQ(1, frame->modified);
        PagePicture back;
        ASSERT_TRUE(frame->pages.GetPicture(0, back));
        ASSERT_TRUE(back.image);
        ASSERT_EQ(pw, long(back.image->GetWidth())) << "the photo at its own size";
        ASSERT_EQ(ph, long(back.image->GetHeight()));
        CZVImage there;
        ASSERT_TRUE(PartOf(*back.image, where, there));
        EXPECT_TRUE(SamePicturePixels(changed, there)) << "the part as it came back";
        for (const POINT p : {POINT{0, where.top}, POINT{0, (where.top + where.bottom) / 2}, POINT{pw - 1, (where.top + where.bottom) / 2}})
            EXPECT_FALSE(bandColour(const_cast<CKQImageFile&>(*back.image).GetPixelColor(p.x, ph - 1 - p.y, false)))
                << "no band colour in the photo at " << p.x << ", " << p.y;
        CZVImage result(*back.image);

        // A larger layout: the big slot of OnePlusThree draws it from the photo's own pixels.
        frame->SetTemplate((BinDir() + L"\\Data\\Page\\Template\\OnePlusThree.jpg").c_str(), PAGE_TEMPLATE);
        WaitForPage(*frame);
        ASSERT_TRUE(frame->pages.GetPicture(0, back));
        ASSERT_TRUE(back.image);
        EXPECT_EQ(pw, long(back.image->GetWidth())) << "the photo's resolution kept";
        EXPECT_EQ(ph, long(back.image->GetHeight()));
        EXPECT_TRUE(SamePicturePixels(result, *back.image));
    }
}

// The caption button "Editor" is grey where its command cannot act (a page the splitter opened
// hands nothing on), as its menu item is, and live where it can.
TEST_F(PageCommandsTest, TheEditorCaptionButtonIsGreyWhereItCannotAct)
{
    CMainFramePage* frame = OpenFilledPage();
    ASSERT_NE(nullptr, frame);
    SelectSlot(*frame, 0);
    for (int32_t opener : {int32_t(kStartPageToPage), int32_t(kSplitToPage)}) {
        SCOPED_TRACE(opener);
        frame->openerCode = opener;
        app->m_pMainWnd = frame;
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        CBCGPBaseRibbonElement* button = frame->ribbon.FindByID(ID_PAGE_TO_EDITOR);
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(opener == kStartPageToPage, !button->IsDisabled());
        EXPECT_EQ(opener == kStartPageToPage, testsupport::CaptionButtonDrawnLive(frame->ribbon, ID_PAGE_TO_EDITOR))
            << "drawn as its state";
    }
    frame->openerCode = kStartPageToPage;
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

    FakePrinting printing;
    app->m_pMainWnd = frame;
    frame->SendMessage(WM_COMMAND, ID_STATUS_PRINT);
    EXPECT_EQ(1200, printing.dialog.longSide);
    EXPECT_NE(std::wstring::npos, printing.printer.calls.find(L"StartPage"));
}

// Print keeps the empty slots' placeholders out of the page while its dialog is up. A render pass
// that finishes meanwhile is laid in once they are back: the slot layers still number the slots.
TEST_F(PageCommandsTest, PrintDuringARenderPassLeavesOneLayerPerSlot)
{
    CMainFramePage* frame =
        OpenPage(BinDir() + L"\\Data\\Page\\Template\\SideBySide.jpg", PAGE_TEMPLATE, {Sample(L"Lakeside.jpg")});
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(3, frame->view.GetLayerCount());
    struct HeldDialog : IPrintLayoutDialog {
        CMainFramePage* frame = nullptr;
        int runs = 0;
        bool Run(CWnd*, const CZVImage&, PrintChoice&) override
        {
            ++runs;
            // The pass ends while the dialog is up, and the view's timer ticks over it.
            EXPECT_TRUE(PumpUntil([this] { return !frame->pages.IsRendering(); }, 30000));
            for (int tick = 0; tick < 3; ++tick) {
                PumpPending();
                frame->view.SendMessage(WM_TIMER, CPageView::kResultTimer, 0);
            }
            return false;   // cancelled
        }
    } held;
    held.frame = frame;
    FakePrinting printing;
    SetPrintLayoutDialog(&held);
    app->m_pMainWnd = frame;
    frame->pages.QueueAllPictures();
    frame->SendMessage(WM_COMMAND, ID_STATUS_PRINT);
    SetPrintLayoutDialog(&printing.dialog);
    EXPECT_EQ(1, held.runs);
    WaitForPage(*frame);
    ASSERT_EQ(3, frame->view.GetLayerCount());
    for (int layer : {1, 2})
        EXPECT_EQ(LAYER_SLOT_PICTURE, frame->view.doc.layers.layers[size_t(layer)].type) << layer;
}

// A page without layers prints nothing and says nothing, from the status bar or the menu.
TEST_F(PageCommandsTest, PrintOnAPageWithoutLayersDoesNothing)
{
    app->ShowPagesFrame();
    CMainFramePage* frame = app->m_pPageFrame;
    ASSERT_NE(nullptr, frame);
    PumpPending();
    ASSERT_EQ(0, frame->view.GetLayerCount());
    FakePrinting printing;
    app->m_pMainWnd = frame;
    for (UINT id : {ID_STATUS_PRINT, ID_FILE_PRINT_PICTURE})
        frame->SendMessage(WM_COMMAND, id);
    PumpPending();
    EXPECT_EQ(0, printing.dialog.runs);
    EXPECT_TRUE(printing.printer.calls.empty());
    EXPECT_EQ(0, printing.printer.noPrinterReports);
    EXPECT_TRUE(g_boxes.empty());
}

} // namespace pagecommands
