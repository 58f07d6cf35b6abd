// The editor frame's panels in a real editor frame: the material list adding stickers as
// layers.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "KQMaterialListView.h"
#include "LayerInfo.h"
#include "LumivoToolsApp.h"
#include "MainFrame.h"
#include "MainFrameIds.h"
#include "StartupTables.h"
#include "TestSupport.h"
#include "WindowTestApp.h"

namespace {

using testsupport::BinDir;

class CPanelsTestApp : public CWindowTestApp<CLumivoToolsApp> {
public:
    CPanelsTestApp() : CWindowTestApp(L"LumivoToolsTests")
    {
        SetRegistryKey(L"Lumivo");
        InitContextMenuManager();
        RegisterContextMenus();
    }
};
CPanelsTestApp theApp;

class EditorPanelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SeedShippedData((BinDir() + L"\\Data").c_str());
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_EDITOR_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        theApp.m_pEditorFrame = frame;
        theApp.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        PumpPending();
    }
    void TearDown() override
    {
        while (CMDIChildWnd* child = frame->MDIGetActive())
            child->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        theApp.m_pEditorFrame = nullptr;
        PumpPending();
    }
    CPicEditView* Open()
    {
        if (!frame->OpenFileInEditor((BinDir() + L"\\Data\\Sample\\Lakeside.jpg").c_str()))
            return nullptr;
        return CMainFrame::ActiveEditView();
    }
    // The index of the material list's entry whose file has the name, -1 when it never shows.
    int MaterialIndex(const wchar_t* name)
    {
        CKQMaterialListView& list = frame->materialBar.list;
        list.WaitFolderWorker();
        int found = -1;
        PumpUntil([&] {
            for (int i = 0; i < list.GetItemCount() && found < 0; ++i) {
                const std::wstring path = list.GetResItemFileName(i).GetString();
                if (path.size() > wcslen(name) && path.compare(path.size() - wcslen(name), std::wstring::npos, name) == 0)
                    found = i;
            }
            return found >= 0;
        }, 15000);
        return found;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(EditorPanelsTest, DoubleClickedStickerBecomesTheCurrentLayer)
{
    CKQMaterialListView& list = frame->materialBar.list;
    const int love = MaterialIndex(L"\\Love.png");
    ASSERT_GE(love, 0) << "the Text stickers are not listed";
    EXPECT_TRUE(list.GetItemState(love) & KQLS_ADD_BUTTON);
    // Without a picture nothing is added, and the list keeps the double-click to itself.
    EXPECT_TRUE(list.OnItemDBClicked(love));

    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(1u, view->doc.layers.layers.size());
    // A single click only selects.
    EXPECT_TRUE(list.OnItemSingleSelected(love));
    EXPECT_EQ(1u, view->doc.layers.layers.size());

    EXPECT_TRUE(list.OnItemDBClicked(love));
    ASSERT_EQ(2u, view->doc.layers.layers.size());
    const CLayerInfo& sticker = view->doc.layers.layers[1];
    EXPECT_EQ(1, view->doc.layers.currentId);
    EXPECT_TRUE(sticker.displayed.AlphaIsValid());
    // Fitted into a third of the canvas.
    EXPECT_LE(sticker.width, view->doc.docWidth / 3 + 1);
    // The add button does the same.
    EXPECT_TRUE(list.ItemAddBTClicked(love));
    EXPECT_EQ(3u, view->doc.layers.layers.size());
    EXPECT_EQ(2, view->doc.layers.currentId);

    // The layer panel lists the sticker as the current layer.
    CKQLayerListView& panel = frame->layerBar.list;
    PumpPending();
    EXPECT_EQ(3, panel.GetItemCount());
    EXPECT_TRUE(panel.GetItemState(2) & CKQLayerListView::STATE_CURRENT);
    EXPECT_FALSE(panel.GetItemState(0) & CKQLayerListView::STATE_CURRENT);
}

TEST_F(EditorPanelsTest, AnUnreadableMaterialAddsNoLayer)
{
    CKQMaterialListView& list = frame->materialBar.list;
    const int love = MaterialIndex(L"\\Love.png");
    ASSERT_GE(love, 0);
    const std::wstring path = list.GetResItemFileName(love).GetString();
    std::vector<BYTE> kept = testsupport::ReadBytes(path);
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(testsupport::WriteBytes(path, std::vector<BYTE>{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}));
    CPicEditView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(list.AddMaterial(love));
    EXPECT_EQ(1u, view->doc.layers.layers.size());
    EXPECT_EQ(0, view->doc.layers.currentId);
    ASSERT_TRUE(testsupport::WriteBytes(path, kept));
}

} // namespace
