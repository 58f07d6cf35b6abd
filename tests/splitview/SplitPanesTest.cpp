// The file list and preview panes docked in a frame: rows added and deleted with their IDs, a
// click that shows a row's picture and one on empty space, the columns and the preview after a
// resize.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "BCGPFrameWnd.h"
#include "SplitListBar.h"
#include "SplitPreviewBar.h"
#include "WindowTestApp.h"

namespace {

// Records each path the list asks to show; only while takes is true does it also remember that
// row, so ShownRow reports whether the last request was taken.
class RecordingListHost : public ISplitListHost {
public:
    void ShowListedPicture(SplitRowKey row) override
    {
        // The path is looked up before takes is checked, so a refused row still shows up in shown
        // while shownRow keeps the earlier row; list must be set before any row is clicked.
        shown.push_back(list->PathOf(row));
        if (takes)
            shownRow = row;
    }
    SplitRowKey ShownRow() const override { return shownRow; }
    void AddChosenFiles(const std::vector<std::wstring>& paths) override
    {
        // Each path goes to AddFile in order, so a path chosen twice becomes two rows.
        for (const std::wstring& path : paths)
            list->AddFile(path.c_str());
    }
    CSplitListBar* list = nullptr;
    std::vector<std::wstring> shown;
    bool takes = true;   // false: the user keeps the picture on screen, or the file does not read
    // Stays 0 until a row is shown while takes is true.
    SplitRowKey shownRow = 0;
};

// A plain CWnd fills the centre pane, with the list docked left and the preview docked right;
// docking is enabled on both bars and the frame before DockControlBar is called.
struct PaneFrame {
    CBCGPFrameWnd* frame = new CBCGPFrameWnd;
    CWnd view;
    CSplitListBar list;
    CSplitPreviewBar preview;
    RecordingListHost host;

    PaneFrame()
    {
        EXPECT_TRUE(frame->Create(nullptr, L"Panes", WS_OVERLAPPEDWINDOW, CRect(20, 20, 820, 620)));
        EXPECT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST));
        EXPECT_TRUE(list.Create(L"File list", frame, CRect(0, 0, 260, 260), TRUE, 0x9201, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
        EXPECT_TRUE(preview.Create(L"Image", frame, CRect(0, 0, 220, 220), TRUE, 0x9202, WS_CHILD | WS_VISIBLE | CBRS_RIGHT));
        list.EnableDocking(CBRS_ALIGN_ANY);
        preview.EnableDocking(CBRS_ALIGN_ANY);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&list);
        frame->DockControlBar(&preview);
        list.SetHost(&host);
        host.list = &list;
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        // Lets the queued layout messages run so the pane and column sizes are settled before a
        // test reads them.
        PumpFor(50);
    }
    ~PaneFrame()
    {
        // A test may already have destroyed the frame, so it is destroyed only if its window still
        // exists.
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        PumpPending();
    }
    std::vector<std::wstring> Ids() const
    {
        std::vector<std::wstring> ids;
        // Column 0 holds each row's ID, read as text.
        for (int i = 0; i < list.m_wndList.GetItemCount(); ++i)
            ids.emplace_back(static_cast<const wchar_t*>(list.m_wndList.GetItemText(i, 0)));
        return ids;
    }
    void Select(std::initializer_list<int> rows)
    {
        // Index -1 clears the selection of every row first, so Select({}) leaves nothing selected.
        list.m_wndList.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.m_wndList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    void ClickList()
    {
        // Builds the NM_CLICK notice the list control would send and delivers it straight to the
        // bar, so the bar's handler runs before SendMessage returns.
        NMITEMACTIVATE click = {};
        click.hdr.hwndFrom = list.m_wndList.m_hWnd;
        click.hdr.idFrom = IDC_SPLIT_LIST;
        click.hdr.code = NM_CLICK;
        list.SendMessage(WM_NOTIFY, IDC_SPLIT_LIST, reinterpret_cast<LPARAM>(&click));
    }
};

TEST(SplitPanesTest, RowsKeepConsecutiveIds)
{
    PaneFrame f;
    for (const wchar_t* path : {L"C:\\a.jpg", L"C:\\b.jpg", L"C:\\c.jpg", L"C:\\d.jpg", L"C:\\e.jpg"})
        f.list.AddFile(path);
    f.Select({1, 3});
    // Deleting rows 1 and 3 (b and d) of five leaves a, c and e, numbered 1 to 3 again; a later
    // row is numbered 4.
    f.list.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SPLIT_LIST_DELETE, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"3"}), f.Ids());
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\a.jpg", L"C:\\c.jpg", L"C:\\e.jpg"}), f.list.Files());
    // The same file twice: two rows.
    f.list.AddFile(L"C:\\a.jpg");
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"2", L"3", L"4"}), f.Ids());
    EXPECT_EQ(L"C:\\a.jpg", f.list.Files().back());
}

TEST(SplitPanesTest, ClickShowsTheSelectedRowOnly)
{
    PaneFrame f;
    f.list.AddFile(L"C:\\a.jpg");
    f.list.AddFile(L"C:\\b.jpg");
    f.Select({});
    // With nothing selected the click reaches the host with no path.
    f.ClickList();
    EXPECT_TRUE(f.host.shown.empty());
    f.Select({1});
    f.ClickList();
    EXPECT_EQ(std::vector<std::wstring>{L"C:\\b.jpg"}, f.host.shown);
}

TEST(SplitPanesTest, ColumnsAndPreviewFollowThePaneSize)
{
    PaneFrame f;
    CRect client;
    f.list.GetClientRect(&client);
    // Column 0 stays 30 pixels wide and column 1 takes the rest of the client width, both before
    // and after the resize.
    EXPECT_EQ(30, f.list.m_wndList.GetColumnWidth(0));
    EXPECT_EQ(client.Width() - 30, f.list.m_wndList.GetColumnWidth(1));
    f.list.SetWindowPos(nullptr, 0, 0, 300, 240, SWP_NOMOVE | SWP_NOZORDER);
    f.list.GetClientRect(&client);
    EXPECT_EQ(client.Width() - 30, f.list.m_wndList.GetColumnWidth(1));
    CRect listRect, barRect;
    f.list.m_wndList.GetWindowRect(&listRect);
    f.list.m_wndToolBar.GetWindowRect(&barRect);
    EXPECT_EQ(barRect.bottom, listRect.top);   // the tool bar on top, the list below

    f.preview.SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    CRect pane, shown;
    f.preview.GetClientRect(&pane);
    f.preview.m_wndPreview.GetClientRect(&shown);
    // The preview's picture window fills the pane's client area after the resize.
    EXPECT_EQ(pane.Size(), shown.Size());
    EXPECT_EQ(0, f.preview.SendMessage(0x700));
}

} // namespace
