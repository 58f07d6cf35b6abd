/*
 * Turns the items to hand over into the editor's command line and starts the editor with it. A
 * table gives each mode its switch and its picture limit. PlanEditorHandOff builds the parameters
 * and picture lists without touching the system. StartEditorHandOff then writes the list file,
 * when the plan has one, and starts the editor's executable beside this program.
 */
#include "EditorHandOff.h"
#include "BaseUtil.h"
#include "EditorUtils.h"
#include "ProgramStart.h"

namespace {

struct ModeRow {
    HandOffMode mode;
    const wchar_t* switchText;
    int limit;
};

// Page, Combine and Edit take several pictures; PlanEditorHandOff enforces these limits while it
// collects them.
const ModeRow kModes[] = {
    {HandOffMode::Effect, L"/effect", 1}, {HandOffMode::Split, L"/split", 1},      {HandOffMode::Crop, L"/crop", 1},
    {HandOffMode::Page, L"/page", 16},    {HandOffMode::Combine, L"/combine", 25}, {HandOffMode::Edit, L"/editor", 9},
};

const ModeRow& Row(HandOffMode mode)
{
    for (const ModeRow& row : kModes)
        if (row.mode == mode)
            return row;
    // A mode missing from the table gets the first row, which is Effect's.
    return kModes[0];
}

std::wstring Quoted(const std::wstring& path)
{
    return L"\"" + path + L"\"";
}

} // namespace

const wchar_t* HandOffSwitch(HandOffMode mode)
{
    return Row(mode).switchText;
}

int HandOffLimit(HandOffMode mode)
{
    return Row(mode).limit;
}

HandOffPlan PlanEditorHandOff(HandOffMode mode, const std::vector<HandOffItem>& items)
{
    HandOffPlan plan;
    // A folder or an empty path as the first item gives a plan with start false and no parameters.
    if (items.empty() || items.front().folder || items.front().path.empty())
        return plan;
    const std::wstring switchText = HandOffSwitch(mode);
    plan.start = true;
    switch (mode) {
    case HandOffMode::Effect:
    case HandOffMode::Split:
    case HandOffMode::Crop:
        // For example /crop "C:\a.jpg", however many items follow.
        plan.parameters = switchText + L" " + Quoted(items.front().path);
        plan.pictures.push_back(items.front().path);
        break;
    case HandOffMode::Page:
    case HandOffMode::Combine:
        // A single item is passed inline, as in the one-picture modes, and no list file is made.
        if (items.size() == 1) {
            plan.parameters = switchText + L" " + Quoted(items.front().path);
            plan.pictures.push_back(items.front().path);
            break;
        }
        // The first item counts toward the limit, and folders and empty paths are skipped. So 20
        // pictures handed to Page give a list of 16.
        for (const HandOffItem& item : items) {
            if (item.folder || item.path.empty())
                continue;
            plan.listFile.push_back(item.path);
            if (int(plan.listFile.size()) == HandOffLimit(mode))
                break;
        }
        // The trailing space lets StartEditorHandOff append the quoted path of the list file
        // directly.
        plan.parameters = switchText + L" /il ";
        plan.pictures = plan.listFile;
        break;
    case HandOffMode::Edit: {
        // Folders are not pictures: the editor would fail on each.
        plan.parameters = switchText;
        int taken = 0;
        for (const HandOffItem& item : items) {
            if (item.folder || item.path.empty())
                continue;
            plan.parameters += L" " + Quoted(item.path);
            plan.pictures.push_back(item.path);
            if (++taken == HandOffLimit(mode))
                break;
        }
        break;
    }
    }
    return plan;
}

std::wstring LumivoToolsPath()
{
    wchar_t folder[MAX_PATH] = {};
    GetModuleDir(folder);
    // The file name is appended straight to the module folder; no separator is added here.
    return std::wstring(folder) + L"LumivoTools.exe";
}

bool StartEditorHandOff(const HandOffPlan& plan)
{
    // This check comes before the list file is written, so a missing editor leaves no temporary
    // file behind.
    if (!plan.start || !IsLumivoToolsInstalled())
        return false;
    std::wstring parameters = plan.parameters;
    if (!plan.listFile.empty()) {
        const std::wstring list = MakeFileListTempFile(plan.listFile);
        if (list.empty())
            return false;
        parameters += L"\"" + list + L"\"";
    }
    return RunAndWait(LumivoToolsPath().c_str(), parameters.c_str(), false);
}
