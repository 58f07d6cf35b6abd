// Dropping files: WM_DROPFILES carries the paths to OnDropFiles.
#include <gtest/gtest.h>
#include <string>
#include "TestApp.h"
#include "DropFiles.h"
#include <shlobj.h>

namespace {

class CDropTarget : public CWnd {
public:
    std::vector<CString> m_dropped;

protected:
    afx_msg void OnDropFiles(HDROP hDropInfo)
    {
        // Passing 0xFFFFFFFF as the index makes DragQueryFileW return the number of files in the
        // drop instead of copying a path.
        const UINT count = DragQueryFileW(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t path[MAX_PATH];
            // Each path is copied into a MAX_PATH buffer and then appended, so m_dropped keeps the
            // order in which the drop lists the files.
            DragQueryFileW(hDropInfo, i, path, MAX_PATH);
            m_dropped.push_back(path);
        }
        // DragFinish frees the drop handle, so it must come only after every path has been read.
        // The handler owns the handle that the test posts.
        DragFinish(hDropInfo);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropTarget, CWnd)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

using testsupport::MakeDrop;

TEST(DropFiles, ADropOfFilesReachesOnDropFiles)
{
    CDropTarget target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"drop", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    // DragAcceptFiles sets WS_EX_ACCEPTFILES on the window, and the next line checks for that
    // style.
    target.DragAcceptFiles();
    EXPECT_TRUE(target.GetExStyle() & WS_EX_ACCEPTFILES);
    // The message is posted rather than sent, so OnDropFiles runs only while PumpUntil pumps
    // messages. The drop handle posted here is freed by the handler's DragFinish.
    target.PostMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({ L"C:\\pics\\one.jpg", L"C:\\pics\\two.png" })));
    EXPECT_TRUE(PumpUntil([&] { return !target.m_dropped.empty(); }, 2000));
    ASSERT_EQ(target.m_dropped.size(), 2u);
    EXPECT_EQ(target.m_dropped[0], CString(L"C:\\pics\\one.jpg"));
    EXPECT_EQ(target.m_dropped[1], CString(L"C:\\pics\\two.png"));
}

} // namespace

namespace {

TEST(OleDragDrop, TheDataSourceOffersCopiesOfWhatItCaches)
{
    const wchar_t text[] = L"C:\\pics\\one.jpg";
    // sizeof text counts the terminating null, so the block holds a complete string that
    // EXPECT_STREQ can compare later.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);

    IDataObject* data = nullptr;
    {
        COleDataSource source;
        source.CacheGlobalData(CF_UNICODETEXT, block);
        // The reference taken here is the only one left once the source goes out of scope, which
        // is why the final Release is expected to return 0.
        data = source.GetDataObject();
    }
    // The taker's reference keeps the data after the source is gone.
    FORMATETC format = { CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
    EXPECT_EQ(data->QueryGetData(&format), S_OK);
    STGMEDIUM medium = {};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    // GetData hands out a copy and not the cached block itself, so ReleaseStgMedium frees only the
    // copy.
    EXPECT_NE(medium.hGlobal, block);
    EXPECT_STREQ(static_cast<const wchar_t*>(GlobalLock(medium.hGlobal)), text);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);

    FORMATETC bitmap = { CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL };
    // Only the cached format is offered, so asking for CF_DIB gets DV_E_FORMATETC.
    EXPECT_EQ(data->QueryGetData(&bitmap), DV_E_FORMATETC);
    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC listed[4];
    ULONG count = 0;
    // Asking for four entries when only one exists shows that the enumerator lists nothing beyond
    // the single cached format.
    formats->Next(4, listed, &count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(listed[0].cfFormat, CF_UNICODETEXT);
    formats->Release();
    EXPECT_EQ(data->Release(), 0u);
}

TEST(OleDragDrop, TheDropSourceDropsOnReleaseAndCancelsOnEscapeOrRightButton)
{
    struct Case {
        BOOL escape;
        DWORD keys;
        SCODE expected;
    };
    // Holding the left button without Escape means the drag goes on (S_OK), and releasing it
    // drops. Escape cancels even while the button is held, and so does pressing the right button
    // with the left.
    const Case cases[] = {
        { FALSE, MK_LBUTTON, S_OK },
        { FALSE, 0, DRAGDROP_S_DROP },
        { TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL },
        { FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL },
    };
    COleDropSource source;
    for (const Case& c : cases)
        EXPECT_EQ(source.GetInterface()->QueryContinueDrag(c.escape, c.keys), c.expected) << c.escape << " " << c.keys;
}

} // namespace
