// The camera snapshot over the fake capture source: the lists, the preview's size, the default
// name, saving and its failures; and the system's source under Wine, which has no device.
#include "CxImage.h"
#include "DlgEditorCamera.h"
#include "FakeCaptureDevices.h"
#include "NewPictureIds.h"
#include "NewPictureRules.h"
#include "NewPictureTest.h"
#include "TestSupport.h"
#include "ZVUILibApp.h"

using namespace newpicturetest;

namespace {

// The fake installed for the fixture's life.
class CameraTest : public testing::Test {
protected:
    // SetCaptureDevices returns the source it replaces. TearDown puts that source back. Until
    // then, every dialog and CCameraDS built by these tests enumerates, opens and grabs through
    // m_fake.
    void SetUp() override { m_previous = SetCaptureDevices(&m_fake); }
    void TearDown() override { SetCaptureDevices(m_previous); }

    // A fixed time is handed to each dialog, so the default file name built from it is the same on
    // every run. That lets DefaultNameIsMyPicturesAndTheTime spell the name out in full.
    SYSTEMTIME Clock() const
    {
        SYSTEMTIME t = {};
        t.wYear = 2024;
        t.wMonth = 3;
        t.wDay = 3;
        t.wHour = 14;
        t.wMinute = 5;
        t.wSecond = 9;
        return t;
    }
    // DoModal blocks until the dialog ends, so the steps are queued first with ActOnDialog and run
    // from inside its modal loop. Each step list has to end the dialog itself. DialogActDone is
    // expected true once DoModal returns, and the modal result comes back as an int.
    int Run(CDlgEditorCamera& dialog, const std::function<void(HWND)>& steps)
    {
        ActOnDialog(steps);
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(DialogActDone());
        return int(result);
    }

    // The tests read its counters and copies (opened, lastOpened, frames, lastFrame) directly.
    // They also flip its switches (failConnect, shortSamples) while a dialog or camera is using
    // it.
    CFakeCaptureDevices m_fake;
    // Null until SetUp stores the source that was installed before the fixture.
    ICaptureDevices* m_previous = nullptr;
};

TEST_F(CameraTest, SizeListRefilledOnlyWhenTheDeviceChanges)
{
    std::vector<std::wstring> devices, sizes, afterSize, afterDevice;
    int selectedAfterSize = -1;
    SIZE openedAfterSize = {};
    int opensBefore = 0, opensAfterSize = 0;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    Run(dialog, [&](HWND w) {
        devices = ComboItems(w, IDC_NP_CAMERA_DEVICES);
        sizes = ComboItems(w, IDC_NP_CAMERA_SIZES);
        // Opens are counted once the dialog has started, so the later count shows only what
        // choosing a size adds.
        opensBefore = m_fake.opened;
        // Marking the list shows whether choosing a size refills it.
        ::SendDlgItemMessageW(w, IDC_NP_CAMERA_SIZES, CB_ADDSTRING, 0, LPARAM(L"mark"));
        // Picking the second size keeps the marked list, selects index 1 and reopens the camera
        // once at 640x480. So a size change reopens the camera without rebuilding the list.
        Choose(w, IDC_NP_CAMERA_SIZES, 1);
        afterSize = ComboItems(w, IDC_NP_CAMERA_SIZES);
        selectedAfterSize = ComboSelection(w, IDC_NP_CAMERA_SIZES);
        openedAfterSize = m_fake.lastOpened;
        opensAfterSize = m_fake.opened;
        // Choosing a different device replaces the whole size list with that device's two sizes,
        // dropping the mark.
        Choose(w, IDC_NP_CAMERA_DEVICES, 1);
        afterDevice = ComboItems(w, IDC_NP_CAMERA_SIZES);
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(devices, (std::vector<std::wstring>{L"Fake Camera", L"Fake Document Camera"}));
    EXPECT_EQ(sizes, (std::vector<std::wstring>{L"320x240", L"640x480", L"1280x720"}));
    EXPECT_EQ(afterSize, (std::vector<std::wstring>{L"320x240", L"640x480", L"1280x720", L"mark"}));
    EXPECT_EQ(selectedAfterSize, 1);
    EXPECT_EQ(openedAfterSize.cx, 640);
    EXPECT_EQ(openedAfterSize.cy, 480);
    // Exactly one extra open for the one size change.
    EXPECT_EQ(opensAfterSize, opensBefore + 1);
    EXPECT_EQ(afterDevice, (std::vector<std::wstring>{L"638x478", L"800x600"}));
}

TEST_F(CameraTest, NoSizeAskedOpensTheFirstListedSize)
{
    int selected = -1;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    Run(dialog, [&](HWND w) {
        // The test chooses nothing here: the dialog selects index 0 itself and opens the camera at
        // that item, 320x240.
        selected = ComboSelection(w, IDC_NP_CAMERA_SIZES);
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(m_fake.lastOpened.cx, 320);
    EXPECT_EQ(m_fake.lastOpened.cy, 240);
}

TEST_F(CameraTest, PreviewKeepsItsHeightAndTakesTheFramesProportions)
{
    CRect preview;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    Run(dialog, [&](HWND w) {
        HWND control = ::GetDlgItem(w, IDC_NP_CAMERA_PREVIEW);
        ::SetWindowPos(control, nullptr, 0, 0, 100, 180, SWP_NOMOVE | SWP_NOZORDER);
        // With 640x480 frames the height of 180 is kept and the width becomes 180 * 640 / 480 =
        // 240.
        Choose(w, IDC_NP_CAMERA_SIZES, 1);
        ::GetWindowRect(control, &preview);
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(preview.Height(), 180);
    EXPECT_EQ(preview.Width(), 240);
}

TEST_F(CameraTest, DefaultNameIsMyPicturesAndTheTime)
{
    std::wstring path;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    Run(dialog, [&](HWND w) {
        // The path box as the dialog fills it on opening, from SnapshotFolder and the fixed Clock.
        path = ItemText(w, IDC_NP_CAMERA_PATH);
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(path, std::wstring(SnapshotFolder().GetString()) + L"\\2024-03-03_14_05_09.bmp");
    // A non-empty folder keeps the comparison above meaningful. With an empty one, the expected
    // text would be only a backslash and a name.
    EXPECT_FALSE(SnapshotFolder().IsEmpty());
}

TEST_F(CameraTest, OkSavesTheGrabbedFrameAsABmp)
{
    const struct {
        int device, size;
        int width, height;
    } cases[] = {{0, 0, 320, 240}, {0, 1, 640, 480}, {1, 0, 638, 478}};
    for (const auto& c : cases) {
        // A new temporary folder per case, so the file loaded below can only be the one this case
        // saved.
        testsupport::TempFolder folder;
        const std::wstring path = folder.At(L"snap.bmp");
        CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
        EXPECT_EQ(Run(dialog, [&](HWND w) {
            Choose(w, IDC_NP_CAMERA_DEVICES, c.device);
            Choose(w, IDC_NP_CAMERA_SIZES, c.size);
            PumpFor(120);   // a few frames on show first
            Type(w, IDC_NP_CAMERA_PATH, path.c_str());
            Click(w, IDOK);
        }), IDOK) << c.width;
        // After OK, m_strPath holds the path that was typed.
        EXPECT_EQ(std::wstring(dialog.m_strPath.GetString()), path);
        CxImage saved;
        ASSERT_TRUE(saved.Load(path.c_str(), 0)) << c.width;
        ASSERT_EQ(int(saved.GetWidth()), c.width);
        ASSERT_EQ(int(saved.GetHeight()), c.height);
        // The fake's last frame is the one grabbed by OK; both are bottom-up padded rows.
        const size_t stride = newpicture::FrameStride(c.width, 24);
        // The grabbed frame holds exactly height rows of the padded stride.
        ASSERT_EQ(m_fake.lastFrame.size(), stride * size_t(c.height));
        // Each row is compared on its width * 3 pixel bytes only, leaving the padding out. Row y
        // of the saved image and row y of the frame line up because both run bottom-up.
        for (int y = 0; y < c.height; ++y)
            ASSERT_EQ(memcmp(saved.GetBits(y), m_fake.lastFrame.data() + stride * size_t(y), size_t(c.width) * 3), 0)
                << "row " << y << " of " << c.width;
    }
}

TEST_F(CameraTest, FailedSaveNamesThePathAndKeepsTheDialogOpen)
{
    testsupport::TempFolder folder;
    // The subfolder is never created, so the save has to fail.
    const std::wstring path = folder.At(L"missing\\snap.bmp");
    std::wstring message;
    bool stillOpen = false;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    const int result = Run(dialog, [&](HWND w) {
        Type(w, IDC_NP_CAMERA_PATH, path.c_str());
        // The error box is modal over the dialog, so its handler is queued before the click that
        // raises it. The handler reads the text and dismisses the box.
        ActOnDialog([&](HWND box) {
            message = BoxText(box);
            Click(box, IDOK);
        }, w);
        Click(w, IDOK);
        // Read after the box is gone: a failed save must leave the dialog open. Cancel below is
        // then what ends DoModal.
        stillOpen = ::IsWindow(w) && ::IsWindowVisible(w);
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(message.find(path), std::wstring::npos) << testing::PrintToString(message);
    // No file may appear at the path.
    EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A system that names no Pictures folder: the dialog proposes no file (a name alone would land
// at the root of the drive), and OK writes nothing and says why.
BOOL WINAPI NoSystemFolder(HWND, LPWSTR path, int, BOOL)
{
    // Has the shape of SHGetSpecialFolderPathW and reports failure both ways: an empty buffer and
    // FALSE.
    path[0] = 0;
    return FALSE;
}

TEST_F(CameraTest, WithoutAPicturesFolderNothingIsWrittenAndOkTellsWhy)
{
    // This is where the default name would land if resolved against the current drive's root.
    // Recording whether a file already sat there means the check at the end flags and deletes only
    // a file this test made.
    wchar_t atRoot[MAX_PATH] = {};
    ::GetFullPathNameW(L"\\2024-03-03_14_05_09.bmp", MAX_PATH, atRoot, nullptr);
    const bool rootHadIt = ::GetFileAttributesW(atRoot) != INVALID_FILE_ATTRIBUTES;
    // Installs the failing lookup and keeps the previous one, which is restored right after
    // DoModal returns.
    const SpecialFolderLookup lookup = SetSpecialFolderLookup(NoSystemFolder);
    std::wstring path, message;
    bool stillOpen = false;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    const int result = Run(dialog, [&](HWND w) {
        // Expected to be empty: without a folder, the dialog proposes no file.
        path = ItemText(w, IDC_NP_CAMERA_PATH);
        Choose(w, IDC_NP_CAMERA_DEVICES, 0);
        ActOnDialog([&](HWND box) {
            message = BoxText(box);
            Click(box, IDOK);
        }, w);
        Click(w, IDOK);
        stillOpen = ::IsWindow(w) && ::IsWindowVisible(w);
        Click(w, IDCANCEL);
    });
    SetSpecialFolderLookup(lookup);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(path.empty()) << testing::PrintToString(path);
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(message.find(L"no Pictures folder"), std::wstring::npos) << testing::PrintToString(message);
    // A file present now but absent before can only be a snapshot from this test, so it is
    // reported and removed.
    if (!rootHadIt && ::GetFileAttributesW(atRoot) != INVALID_FILE_ATTRIBUTES) {
        ADD_FAILURE() << "a snapshot at the drive's root";
        ::DeleteFileW(atRoot);
    }
}

// With a Pictures folder, a box the user emptied asks for a file: the folder is not blamed.
TEST_F(CameraTest, AnEmptiedPathAsksForAFileAndBlamesNoFolder)
{
    std::wstring message;
    bool stillOpen = false;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    const int result = Run(dialog, [&](HWND w) {
        Choose(w, IDC_NP_CAMERA_DEVICES, 0);
        // Two spaces count as an emptied box, the same as no text.
        Type(w, IDC_NP_CAMERA_PATH, L"  ");
        ActOnDialog([&](HWND box) {
            message = BoxText(box);
            Click(box, IDOK);
        }, w);
        Click(w, IDOK);
        stillOpen = ::IsWindow(w) && ::IsWindowVisible(w);
        Click(w, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stillOpen);
    // With a Pictures folder available, the message must not mention it and only asks for a file.
    EXPECT_EQ(message.find(L"Pictures folder"), std::wstring::npos) << testing::PrintToString(message);
    EXPECT_NE(message.find(L"Enter the file"), std::wstring::npos) << testing::PrintToString(message);
}

TEST_F(CameraTest, FailedConnectIsToldAndOkStaysDisabled)
{
    // Set before DoModal, so the first connect, made while the dialog starts, fails.
    m_fake.failConnect = true;
    bool okEnabled = true;
    std::wstring message;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    // The message comes while the dialog opens, before it is shown.
    ActOnDialog([&](HWND box) {
        message = BoxText(box);
        Click(box, IDOK);
        // The dialog's own steps are queued from inside the box handler, relative to the box. They
        // run once the box is dismissed and the dialog shows.
        ActOnDialog([&](HWND w) {
            // OK has to be disabled when no camera started.
            okEnabled = Enabled(w, IDOK);
            Click(w, IDOK);   // does nothing without a camera
            Click(w, IDCANCEL);
        }, box);
    });
    // Run is not used here because the first window to act on is the error box, not the dialog.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(okEnabled);
    EXPECT_NE(message.find(L"The camera could not be started."), std::wstring::npos) << testing::PrintToString(message);
    // Besides the plain sentence, the message must carry the failure's code in hex after "hr=".
    EXPECT_NE(message.find(L"hr=0x80040217"), std::wstring::npos) << testing::PrintToString(message);
}

TEST_F(CameraTest, SnapshotPathOnlyWhenOkSavedOne)
{
    testsupport::TempFolder folder;
    const std::wstring path = folder.At(L"taken.bmp");
    CString taken = L"untouched";
    ActOnDialog([](HWND w) { Click(w, IDCANCEL); });
    // Cancel returns false and leaves the out string as it was.
    EXPECT_FALSE(TakeCameraSnapshot(nullptr, taken));
    EXPECT_EQ(taken, L"untouched");
    ActOnDialog([&](HWND w) {
        Type(w, IDC_NP_CAMERA_PATH, path.c_str());
        Click(w, IDOK);
    });
    // OK returns true, fills the out string with the typed path, and the file exists.
    ASSERT_TRUE(TakeCameraSnapshot(nullptr, taken));
    EXPECT_EQ(std::wstring(taken.GetString()), path);
    EXPECT_NE(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // The snapshot is the frame grabbed by OK; no frame is grabbed after the dialog.
    const int frames = m_fake.frames;
    // Pumping messages for 150 ms after the dialog has ended must grab no frame. So capture has
    // stopped by the time TakeCameraSnapshot returns.
    PumpFor(150);
    EXPECT_EQ(m_fake.frames, frames);
}

TEST_F(CameraTest, DeviceThatFailsToOpenLeavesNoSizesAndOkDisabled)
{
    std::vector<std::wstring> sizes;
    bool okBefore = false, okAfter = true;
    CDlgEditorCamera dialog(nullptr, [this] { return Clock(); });
    Run(dialog, [&](HWND w) {
        // OK starts enabled while the first device is open.
        okBefore = Enabled(w, IDOK);
        // Set mid-dialog, so only the reopen for the next device fails.
        m_fake.failConnect = true;
        // The failure box comes from the Choose below, so its dismissal is queued first.
        ActOnDialog([](HWND box) { Click(box, IDOK); }, w);
        Choose(w, IDC_NP_CAMERA_DEVICES, 1);
        sizes = ComboItems(w, IDC_NP_CAMERA_SIZES);
        okAfter = Enabled(w, IDOK);
        Click(w, IDCANCEL);
    });
    EXPECT_TRUE(okBefore);
    // A device that failed to open lists no sizes, and OK goes back to disabled.
    EXPECT_TRUE(sizes.empty());
    EXPECT_FALSE(okAfter);
}

TEST_F(CameraTest, ShortSampleLeavesTheFrameAsItWas)
{
    // The camera class is used directly over the fake, without a dialog.
    CCameraDS camera;
    ASSERT_TRUE(camera.BuildGraph(0, 640, 480));
    ASSERT_TRUE(camera.QueryFrame());
    // A copy of the first frame's 640 * 480 * 3 bytes, to compare against after the failed grab.
    const std::vector<BYTE> first(camera.GetFrame(), camera.GetFrame() + 640 * 480 * 3);
    m_fake.shortSamples = true;
    // A short sample makes the grab fail without touching the frame buffer.
    EXPECT_FALSE(camera.QueryFrame());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), camera.GetFrame()));
    camera.CloseCamera();
    EXPECT_FALSE(camera.IsOpen());
    // Closing releases the frame, so GetFrame returns null.
    EXPECT_EQ(camera.GetFrame(), nullptr);
    camera.CloseCamera();   // twice is harmless
}

TEST(SystemCaptureDevices, WineHasNoDevice)
{
    ICaptureDevices& system = SystemCaptureDevices();
    EXPECT_EQ(system.Count(), 0);
    CString name;
    EXPECT_FALSE(system.Name(0, name));
    EXPECT_TRUE(system.Sizes(0).empty());
    CString detail;
    EXPECT_EQ(system.Open(0, 0, 0, detail), nullptr);
    EXPECT_EQ(CCameraDS::CameraCount(), 0);
}

} // namespace
