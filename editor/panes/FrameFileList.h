#pragma once
// A photo frame's description: the "file" elements of its "Frame" element, each naming a frame
// picture and the bit mask of the ways it may be laid (FrameTypeBits). The frame lists use the
// first entry's mask.
#include <string>
#include <vector>

struct FrameFileEntry {
    std::wstring name;
    int type = 0;
};

class CFrameFileList {
public:
    // Reads the description at path. A missing or unreadable file, or one without a "Frame"
    // element, leaves the list empty; the result is TRUE either way. An element without "name" or
    // "type" repeats the previous element's value; before the first one they are "" and 1.
    BOOL Load(const wchar_t* path);
    void Append(const FrameFileEntry& entry) { m_entries.push_back(entry); }
    void RemoveAll() { m_entries.clear(); }

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside 0 <= index < count.
    const FrameFileEntry* GetAt(int index) const;
    // The first entry's mask, 0 for an empty list.
    int FirstType() const { return m_entries.empty() ? 0 : m_entries.front().type; }

private:
    std::vector<FrameFileEntry> m_entries;
};

// How a frame list's thumbnail lays a frame of the given mask over the picture (FrameType):
// stretched when the mask allows it, else the surround, else the corners when allowed.
int FrameThumbnailType(int mask);
