#pragma once
// Reads a saved project (.kqd, a zip archive of main.xml and a WebP picture a layer) with the
// archive and WebP libraries, not with the code under test. Its includer links minizip and WebP.
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include <minizip/unzip.h>
#include <webp/decode.h>
#include "ProgramDriver.h"

namespace testsupport {

// One entry of a zip archive, read with the archive library; empty when it is missing.
inline std::string ZipEntry(const std::wstring& archivePath, const char* name)
{
    char path[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_ACP, 0, archivePath.c_str(), -1, path, sizeof path, nullptr, nullptr);
    unzFile archive = unzOpen(path);
    if (!archive)
        return std::string();
    std::string bytes;
    if (unzLocateFile(archive, name, 0) == UNZ_OK && unzOpenCurrentFile(archive) == UNZ_OK) {
        char chunk[65536];
        int read = 0;
        while ((read = unzReadCurrentFile(archive, chunk, sizeof chunk)) > 0)
            bytes.append(chunk, size_t(read));
        unzCloseCurrentFile(archive);
    }
    unzClose(archive);
    return bytes;
}

// The project's main.xml as text (it is written as UTF-16).
inline std::wstring ProjectXml(const std::wstring& project)
{
    const std::string bytes = ZipEntry(project, "main.xml");
    std::wstring text(bytes.size() / 2, L'\0');
    memcpy(&text[0], bytes.data(), text.size() * 2);
    if (!text.empty() && text[0] == 0xFEFF)
        text.erase(0, 1);
    return text;
}

// The values of the attribute, element by element, in the document's order.
inline std::vector<std::wstring> AttributeValues(const std::wstring& xml, const std::wstring& element, const std::wstring& attribute)
{
    std::vector<std::wstring> values;
    for (size_t at = xml.find(L"<" + element + L" "); at != std::wstring::npos; at = xml.find(L"<" + element + L" ", at + 1)) {
        const size_t end = xml.find(L'>', at);
        const size_t name = xml.find(L" " + attribute + L"=\"", at);
        if (name == std::wstring::npos || name > end)
            continue;
        const size_t first = name + attribute.size() + 3;
        values.push_back(xml.substr(first, xml.find(L'"', first) - first));
    }
    return values;
}

// A layer picture of the project, decoded from its WebP entry.
inline bool ProjectLayer(const std::wstring& project, const std::wstring& fileName, Pixels& pixels)
{
    const std::string bytes = ZipEntry(project, std::string(fileName.begin(), fileName.end()).c_str());
    if (bytes.empty())
        return false;
    uint8_t* decoded = WebPDecodeBGRA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &pixels.width, &pixels.height);
    if (!decoded)
        return false;
    pixels.bgra.assign(decoded, decoded + size_t(pixels.width) * pixels.height * 4);
    WebPFree(decoded);
    return true;
}

} // namespace testsupport
