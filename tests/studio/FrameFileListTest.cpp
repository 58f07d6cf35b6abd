// Frame descriptions as the frame lists read them, and the way a list's thumbnail lays a frame.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "FrameFileList.h"
#include "FrameRender.h"
#include "TestSupport.h"

namespace {

// One row: a label for the trace, the file's text (or null for no file), and the entries Load must
// give back, in order.
struct DescriptionCase {
    const char* what;
    const char* xml; // null: no file at all
    std::vector<FrameFileEntry> entries;
};

TEST(FrameFileList, ReadsEntriesCarryingOmittedAttributes)
{
    // The first four rows give an empty list. In the rest, a file element that leaves out an
    // attribute keeps the value from the previous file element. Before the first one, the name
    // starts empty and the type starts at 1.
    const DescriptionCase cases[] = {
        {"no file", nullptr, {}},
        {"not XML", "just text", {}},
        {"no Frame element", "<Frames><file name=\"a.png\" type=\"2\"/></Frames>", {}},
        {"no file element", "<Frame><picture name=\"a.png\" type=\"2\"/></Frame>", {}},
        {"one entry", "<?xml version=\"1.0\"?><Frame><file name=\"a.png\" type=\"6\"/></Frame>",
         {{L"a.png", 6}}},
        {"type before the first element is 1", "<Frame><file name=\"a.png\"/></Frame>", {{L"a.png", 1}}},
        {"name before the first element is empty", "<Frame><file type=\"4\"/></Frame>", {{L"", 4}}},
        {"a second file without type repeats the first's",
         "<Frame><file name=\"a.png\" type=\"3\"/><file name=\"b.png\"/></Frame>",
         {{L"a.png", 3}, {L"b.png", 3}}},
        {"a name without value empties it",
         "<Frame><file name=\"a.png\" type=\"7\"/><file name=\"\" type=\"2\"/></Frame>",
         {{L"a.png", 7}, {L"", 2}}},
        {"other elements between are skipped",
         "<Frame><file name=\"a.png\" type=\"2\"/><note/><!-- c --><file type=\"5\"/></Frame>",
         {{L"a.png", 2}, {L"a.png", 5}}},
    };
    testsupport::TempFolder folder;
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = folder.At(L"frame.xml");
        ::DeleteFileW(path.c_str());
        if (c.xml)
            ASSERT_TRUE(testsupport::TempFolder::Put(path, c.xml));
        CFrameFileList list;
        // The stale entry added before Load must be gone after it, as every row's expected count
        // shows.
        list.Append({L"stale.png", 9});
        // Load reports success on every row, even with no file or text that is not XML.
        EXPECT_TRUE(list.Load(path.c_str()));
        ASSERT_EQ(static_cast<int>(c.entries.size()), list.GetCount());
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(c.entries[i].name, list.GetAt(i)->name);
            EXPECT_EQ(c.entries[i].type, list.GetAt(i)->type);
        }
        // FirstType is the first entry's type, or 0 for an empty list; for example, the "one
        // entry" row gives 6.
        EXPECT_EQ(c.entries.empty() ? 0 : c.entries[0].type, list.FirstType());
        // Indexes just outside the list, at either end, give null rather than an entry.
        EXPECT_EQ(nullptr, list.GetAt(-1));
        EXPECT_EQ(nullptr, list.GetAt(list.GetCount()));
    }
}

// The thumbnail prefers stretching, the dialog the surround: the two differ where a mask mixes.
TEST(FrameFileList, ThumbnailTypeAgainstDialogType)
{
    // By the table, every odd mask gives the thumbnail zoom, while masks 4 to 7 give the dialog
    // surround. So mask 3 gives zoom against corners, and masks 5 and 7 give zoom against
    // surround.
    const struct {
        int mask, thumbnail, dialog;
    } cases[] = {
        {0, FRAME_ZOOM, FRAME_ZOOM},           {1, FRAME_ZOOM, FRAME_ZOOM},
        {2, FRAME_CORNERS, FRAME_CORNERS},     {3, FRAME_ZOOM, FRAME_CORNERS},
        {4, FRAME_SURROUND, FRAME_SURROUND},   {5, FRAME_ZOOM, FRAME_SURROUND},
        {6, FRAME_SURROUND, FRAME_SURROUND},   {7, FRAME_ZOOM, FRAME_SURROUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(c.thumbnail, FrameThumbnailType(c.mask));
        EXPECT_EQ(c.dialog, FrameTypeFromMask(c.mask));
    }
}

} // namespace
