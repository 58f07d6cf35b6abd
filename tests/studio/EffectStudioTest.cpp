// The effect studio's frame in real windows: opening a picture (and refusing one that cannot be
// read), a picture handed in, the translated caption and the application's opener.
#include <gtest/gtest.h>
#include <windows.h>
#include <deque>
#include <string>
#include <vector>
#include "EditorToolTable.h"
#include "LumivoToolsApp.h"
#include "MainFrameEffect.h"
#include "MainFrameIds.h"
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

bool SamePixels(CZVImage& a, CZVImage& b)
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
        return theApp.m_pEffectFrame;
    }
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
        PumpPending();
        ASSERT_EQ(g_boxTexts.size(), 1u);
        EXPECT_NE(g_boxTexts[0].find(TranslateString(L"Cannot open the picture")), std::wstring::npos);
        EXPECT_EQ(studio->documentPath, sample);
        EXPECT_EQ(std::wstring(studio->view.filePath.GetString()), sample);
        EXPECT_EQ(std::wstring(studio->view.sourcePath.GetString()), sample);
        EXPECT_EQ(studio->view.baseCopy.GetWidth(), width);
        EXPECT_TRUE(studio->HasPicture());
    }
    EXPECT_FALSE(studio->OpenPicture(nullptr));
    EXPECT_FALSE(studio->OpenPicture(L""));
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
