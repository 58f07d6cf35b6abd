/*
 * Loads library shapes from an XML file into a ShapeLibrary and maps shape numbers to its entries.
 * The path overload clears the library, then reads each <shape> under the top <shapes> node,
 * adding an entry for its polygon points and one for its path string, both with the shape's width
 * and height. The overload without a path prefers the user's copy under the resource folder and
 * falls back to the one beside the program. Shape numbers from 9 up index the entries in the order
 * they were added.
 */
#include "ShapeLibrary.h"
#include <windows.h>
#include <cwchar>
#include "TString.h"
#include "XmlDocument.h"
#include "ZVUILibApp.h"

namespace {

const wchar_t kLibraryFile[] = L"Editor\\Shapes\\Basic.xml";
const wchar_t kInstalledLibraryFile[] = L"Data\\Editor\\Shapes\\Basic.xml";

// A missing attribute reads as 0, and so does text that wcstol cannot parse.
int32_t IntAttribute(XmlNode& node, const wchar_t* name)
{
    const XmlAttribute* a = node.FindAttribute(name);
    return a ? static_cast<int32_t>(std::wcstol(a->value, nullptr, 10)) : 0;
}

// A shape without this child adds nothing. A child without the attribute still adds an entry, with
// an empty path.
void AddEntry(ShapeLibrary& library, XmlNode* child, const wchar_t* attribute, int32_t width, int32_t height)
{
    if (!child)
        return;
    const XmlAttribute* a = child->FindAttribute(attribute);
    library.push_back(ShapeLibraryEntry{a ? a->value : L"", width, height});
}

bool FileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// Numbers 0 to 8 are drawn figures, so shape 9 is entry 0. For example, shape 12 gives library[3]
// when at least four entries exist. Numbers below 9 or past the end give null.
const ShapeLibraryEntry* ShapeLibraryEntryFor(const ShapeLibrary& library, int shapeNumber)
{
    if (shapeNumber < 9 || static_cast<size_t>(shapeNumber - 9) >= library.size())
        return nullptr;
    return &library[shapeNumber - 9];
}

bool LoadShapeLibrary(ShapeLibrary& library, const wchar_t* path)
{
    // Cleared first, so a failed load leaves an empty library rather than the previous one.
    library.clear();
    XmlDocument document;
    if (!path || !XmlLoadFile(&document, path))
        return false;
    XmlNode* root = document.FindChild(L"shapes");
    if (!root)
        return false;
    XmlNode::ChildPos at;
    // One shape can add two entries, polygon first. Entry numbers therefore follow the children
    // found, not the count of <shape> elements.
    for (XmlNode* shape = root->FindFirstChild(L"shape", at); shape; shape = root->FindNextChild(L"shape", at)) {
        const int32_t width = IntAttribute(*shape, L"width"), height = IntAttribute(*shape, L"height");
        AddEntry(library, shape->FindChild(L"polygon"), L"points", width, height);
        AddEntry(library, shape->FindChild(L"path"), L"d", width, height);
    }
    return true;
}

bool LoadShapeLibrary(ShapeLibrary& library)
{
    const ALT::TString<wchar_t, 0, 8> user = GetKQResourceFolder(kLibraryFile);
    const std::wstring userPath = user.GetString();
    if (FileExists(userPath))
        return LoadShapeLibrary(library, userPath.c_str());
    // As an installer would have placed it beside the program.
    const CModulePathStr installed(kInstalledLibraryFile);
    return LoadShapeLibrary(library, installed.GetString());
}
