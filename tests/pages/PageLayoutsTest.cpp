// The page layouts the suite ships in Data\Page: every listed layout has its picture, its
// thumbnail and (scenes and templates) a description whose slots lie on the picture, the lists
// keep their random-start entries last and offer every slot count from 1 to 6 and a large one.
#include <gtest/gtest.h>
#include <algorithm>
#include <cwctype>
#include <set>
#include <string>
#include <vector>
#include "PageLayouts.h"
#include "PageTemplate.h"
#include "TestSupport.h"
#include "ZVImage.h"

namespace {

using testsupport::ListedLayout;
using testsupport::LayoutTitle;

struct LayoutKind {
    const wchar_t* folder;
    bool described; // scenes and templates have a "Slots" file beside the picture
    size_t atLeast; // layouts the tab offers at the least
};

const LayoutKind kKinds[] = {
    {L"FreeScene", false, 8},
    {L"Scene", true, 10},
    {L"Template", true, 13},
};

std::wstring Folder(const LayoutKind& kind)
{
    return testsupport::BinDir() + L"\\Data\\Page\\" + kind.folder;
}

std::vector<ListedLayout> Listed(const LayoutKind& kind)
{
    std::vector<ListedLayout> layouts;
    EXPECT_TRUE(testsupport::ReadLayoutList(Folder(kind), layouts)) << "FileList.xml of " << testing::PrintToString(kind.folder);
    return layouts;
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text;
}

bool StartsWith(const std::wstring& text, const std::wstring& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The slots of a description lie on the picture, each with a box of its own and a figure that
// stays inside that box (figures are in the box's coordinates).
void ExpectSlotsOnPicture(const std::wstring& description, const ListedLayout& layout, long width, long height)
{
    PageTemplate pageTemplate;
    PageTemplate::LockedSlots slots = pageTemplate.Lock();
    ASSERT_TRUE(slots.ParseTemplate(description.c_str()));
    EXPECT_EQ(int(slots.GetSlotCount()), layout.slots) << "nSlot";
    int index = 0;
    for (const TemplateSlot& slot : slots) {
        SCOPED_TRACE("slot " + std::to_string(index++));
        const RECT& box = slot.box;
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, width);
        EXPECT_LE(box.bottom, height);
        EXPECT_GT(box.right - box.left, 0);
        EXPECT_GT(box.bottom - box.top, 0);
        CZVRectF figure;
        ASSERT_TRUE(slot.path.GetBounds(&figure));
        EXPECT_GT(figure.Width, 0);
        EXPECT_GT(figure.Height, 0);
        EXPECT_GE(figure.X, -1.0f);
        EXPECT_GE(figure.Y, -1.0f);
        EXPECT_LE(figure.X + figure.Width, float(box.right - box.left) + 1);
        EXPECT_LE(figure.Y + figure.Height, float(box.bottom - box.top) + 1);
    }
}

TEST(PageLayoutsTest, EveryListedLayoutIsComplete)
{
    for (const LayoutKind& kind : kKinds) {
        SCOPED_TRACE(testing::PrintToString(kind.folder));
        const std::wstring folder = Folder(kind);
        const std::vector<ListedLayout> layouts = Listed(kind);
        EXPECT_GE(layouts.size(), kind.atLeast);
        std::set<std::wstring> names;
        for (const ListedLayout& layout : layouts) {
            SCOPED_TRACE(testing::PrintToString(layout.name));
            EXPECT_TRUE(names.insert(Lower(layout.name)).second) << "listed twice";
            EXPECT_FALSE(layout.name.empty());
            EXPECT_FALSE(StartsWith(Lower(layout.name), L"_preview_"));
            CZVImage picture, thumbnail;
            ASSERT_TRUE(picture.LoadFile((folder + L"\\" + layout.name).c_str()));
            ASSERT_TRUE(picture.IsValid());
            ASSERT_TRUE(thumbnail.LoadFile((folder + L"\\_Preview_" + layout.name).c_str()));
            EXPECT_GE(thumbnail.GetWidth(), 200u);
            EXPECT_LE(thumbnail.GetWidth(), 280u);
            const std::wstring description = folder + L"\\" + LayoutTitle(layout.name) + L".xml";
            if (!kind.described) {
                // A "Slots" file would turn the free scene into a layout without slots.
                EXPECT_FALSE(FileExists(description));
                EXPECT_EQ(layout.slots, 0);
                continue;
            }
            ExpectSlotsOnPicture(description, layout, long(picture.GetWidth()), long(picture.GetHeight()));
        }
    }
}

// Whatever lies in a layout folder belongs to a listed layout: a drawn layout that the list
// forgot would never be shown.
TEST(PageLayoutsTest, NothingUnlisted)
{
    for (const LayoutKind& kind : kKinds) {
        SCOPED_TRACE(testing::PrintToString(kind.folder));
        std::set<std::wstring> expected = {L"filelist.xml"};
        for (const ListedLayout& layout : Listed(kind)) {
            expected.insert(Lower(layout.name));
            expected.insert(Lower(L"_Preview_" + layout.name));
            if (kind.described)
                expected.insert(Lower(LayoutTitle(layout.name) + L".xml"));
        }
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((Folder(kind) + L"\\*").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        std::set<std::wstring> present;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                present.insert(Lower(found.cFileName));
        } while (FindNextFileW(search, &found));
        FindClose(search);
        EXPECT_EQ(present, expected);
    }
}

// The random start picks among the entries before the first "R_" one, so those come last.
TEST(PageLayoutsTest, RandomStartEntriesComeLast)
{
    for (const LayoutKind& kind : kKinds) {
        SCOPED_TRACE(testing::PrintToString(kind.folder));
        const std::vector<ListedLayout> layouts = Listed(kind);
        const auto firstRandom = std::find_if(layouts.begin(), layouts.end(),
                                              [](const ListedLayout& l) { return StartsWith(l.name, L"R_"); });
        EXPECT_NE(firstRandom, layouts.begin()) << "the random start would have nothing to pick";
        for (auto it = firstRandom; it != layouts.end(); ++it)
            EXPECT_TRUE(StartsWith(it->name, L"R_")) << testing::PrintToString(it->name) << " after an R_ entry";
    }
}

// The slot filter of the scene and template tabs finds something for every choice it offers
// below 7 and for "More".
TEST(PageLayoutsTest, EverySlotCountToChooseFrom)
{
    for (const LayoutKind& kind : kKinds) {
        if (!kind.described)
            continue;
        SCOPED_TRACE(testing::PrintToString(kind.folder));
        std::set<int> counts;
        for (const ListedLayout& layout : Listed(kind))
            counts.insert(std::min(layout.slots, 10));
        for (int count : {1, 2, 3, 4, 5, 6, 10})
            EXPECT_EQ(counts.count(count), 1u) << count << " slots";
    }
}

} // namespace
