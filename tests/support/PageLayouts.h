#pragma once
// The page layouts a layout folder lists in its FileList.xml, in the list's order.
#include <cwchar>
#include <cstdlib>
#include <string>
#include <vector>
#include "XmlDocument.h"

namespace testsupport {

struct ListedLayout {
    std::wstring name; // the picture's file name
    int slots = 0;     // "nSlot"
};

// False when the list cannot be read or has no "FileList" root.
inline bool ReadLayoutList(const std::wstring& folder, std::vector<ListedLayout>& layouts)
{
    layouts.clear();
    XmlDocument document;
    if (!XmlLoadFile(&document, (folder + L"\\FileList.xml").c_str()))
        return false;
    XmlNode* list = document.FindChild(L"FileList");
    if (!list)
        return false;
    XmlNode::ChildPos position;
    for (XmlNode* file = list->FindFirstChild(L"File", position); file; file = list->FindNextChild(L"File", position)) {
        const XmlAttribute* name = file->FindAttribute(L"Name");
        const XmlAttribute* slots = file->FindAttribute(L"nSlot");
        layouts.push_back(ListedLayout{name ? name->value : L"", slots ? _wtoi(slots->value) : -1});
    }
    return true;
}

// The name without its extension: the description is <title>.xml beside the picture.
inline std::wstring LayoutTitle(const std::wstring& name)
{
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace testsupport
