/*
 * Keeps the list's display settings as profile integers, with the "Online_" prefix on the online
 * set's names. A table of pointers to members lets reading and writing walk the same six values,
 * turning flags into 0 or 1. Reading starts from the set's defaults, so a missing value keeps its
 * default, and then repairs an out-of-range icon size or aspect. DisplayAfterCommand applies a
 * menu command to a copy of the settings and returns it.
 */
#include "ListDisplaySettings.h"
#include "KQListFile.h"
#include "LumivoShowsIds.h"
#include "ShowsSettings.h"

namespace {

// The stored values, by name; the online set's names carry the prefix.
struct StoredValue {
    const wchar_t* name;
    // Each row sets exactly one of number and flag and leaves the other null. Stored and
    // ReadListDisplay choose the member by which one is set.
    int ListDisplaySettings::*number;
    bool ListDisplaySettings::*flag;
};
const StoredValue kValues[] = {
    {L"ShowFileName", nullptr, &ListDisplaySettings::showName},
    {L"ShowFileSize", nullptr, &ListDisplaySettings::showSize},
    {L"ShowFileDate", nullptr, &ListDisplaySettings::showDate},
    {L"IconAspect", &ListDisplaySettings::aspect, nullptr},
    {L"IconSize", &ListDisplaySettings::iconSize, nullptr},
    {L"IconSortAscend", nullptr, &ListDisplaySettings::ascend},
};

CString ValueName(bool online, const wchar_t* name)
{
    // For example, "IconSize" in the online set is stored as "Online_IconSize".
    return online ? CString(L"Online_") + name : CString(name);
}

int Stored(const ListDisplaySettings& s, const StoredValue& v)
{
    return v.number ? s.*v.number : (s.*v.flag ? 1 : 0);
}

} // namespace

bool operator==(const ListDisplaySettings& a, const ListDisplaySettings& b)
{
    // sortType is compared even though it is never stored, so two sets that differ only in sort
    // key are unequal.
    return a.showName == b.showName && a.showSize == b.showSize && a.showDate == b.showDate && a.aspect == b.aspect &&
           a.iconSize == b.iconSize && a.sortType == b.sortType && a.ascend == b.ascend;
}

ListDisplaySettings DefaultListDisplay(bool online, int screenWidth)
{
    if (online)
        return {false, false, false, 1, 4, KQ_LIST_SORT_NONE, true};
    return {true, false, false, 0, DefaultIconSize(screenWidth), KQ_LIST_SORT_NONE, true};
}

ListDisplaySettings ReadListDisplay(CWinApp& app, bool online, int screenWidth)
{
    ListDisplaySettings s = DefaultListDisplay(online, screenWidth);
    for (const StoredValue& v : kValues) {
        // The current default is passed as the fallback, so a name missing from the profile leaves
        // that field unchanged.
        const int value = static_cast<int>(app.GetProfileInt(L"", ValueName(online, v.name), Stored(s, v)));
        if (v.number)
            s.*v.number = value;
        else
            s.*v.flag = value != 0;
    }
    // A hand-edited value outside the menus' choices would size or draw nothing sensible.
    if (s.iconSize < 0 || s.iconSize > 4)
        s.iconSize = DefaultListDisplay(online, screenWidth).iconSize;
    // Any aspect other than 0 or 1, such as 2, falls back to 0 (keep aspect).
    if (s.aspect != 0 && s.aspect != 1)
        s.aspect = 0;
    return s;
}

void WriteListDisplay(CWinApp& app, bool online, const ListDisplaySettings& settings)
{
    for (const StoredValue& v : kValues)
        app.WriteProfileInt(L"", ValueName(online, v.name), Stored(settings, v));
}

ListDisplaySettings DisplayAfterCommand(ListDisplaySettings s, UINT command, bool online, int screenWidth)
{
    // This relies on the sort and icon-size IDs being consecutive: the offset from the first ID
    // becomes the value. For example, ID_ICON_SIZE_0 + 3 sets size 3.
    if (command >= ID_SORT_NONE && command <= ID_SORT_TYPE)
        s.sortType = static_cast<int>(command - ID_SORT_NONE);
    else if (command >= ID_ICON_SIZE_0 && command <= ID_ICON_SIZE_4)
        s.iconSize = static_cast<int>(command - ID_ICON_SIZE_0);
    switch (command) {
    case ID_SORT_ASCEND: s.ascend = true; break;
    case ID_SORT_DESCEND: s.ascend = false; break;
    case ID_ICON_SHOW_NAME: s.showName = !s.showName; break;
    case ID_ICON_SHOW_SIZE: s.showSize = !s.showSize; break;
    case ID_ICON_SHOW_DATE: s.showDate = !s.showDate; break;
    // Keeping the aspect turns names back on, while full extent below turns all three texts off.
    case ID_ICON_KEEP_ASPECT:
        s.aspect = 0;
        s.showName = true;
        break;
    case ID_ICON_FULL_EXTENT:
        s.aspect = 1;
        s.showName = s.showSize = s.showDate = false;
        break;
    // This resets the whole set, including the sort key and the sort order.
    case ID_ICON_SIZE_DEFAULT: s = DefaultListDisplay(online, screenWidth); break;
    default: break;
    }
    return s;
}
