/*
 * Loads a frame description's "file" elements into an entry list and picks a thumbnail layout from
 * a type mask. Load carries one entry through the elements so omitted attributes repeat, and it
 * returns TRUE even when nothing was read.
 */
#include <windows.h>
#include "FrameFileList.h"
#include <cstdlib>
#include "FrameRender.h"
#include "XmlDocument.h"

BOOL CFrameFileList::Load(const wchar_t* path)
{
    m_entries.clear();
    XmlDocument document;
    if (!path || !XmlLoadFile(&document, path))
        return TRUE;
    XmlNode* frame = document.FindChild(L"Frame");
    if (!frame)
        return TRUE;
    FrameFileEntry current;
    current.type = 1;
    XmlNode::ChildPos position;
    for (XmlNode* file = frame->FindFirstChild(L"file", position); file;
         file = frame->FindNextChild(L"file", position)) {
        if (XmlAttribute* name = file->FindAttribute(L"name"))
            current.name = name->value;
        if (XmlAttribute* type = file->FindAttribute(L"type"))
            current.type = _wtoi(type->value);
        // The pushed entry is a copy, and current keeps its values for the next element.
        m_entries.push_back(current);
    }
    return TRUE;
}

const FrameFileEntry* CFrameFileList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

int FrameThumbnailType(int mask)
{
    // The zoom bit is tested first, so a mask holding both zoom and surround gives FRAME_ZOOM.
    if (mask & FRAME_BIT_ZOOM)
        return FRAME_ZOOM;
    if (mask & FRAME_BIT_SURROUND)
        return FRAME_SURROUND;
    // A mask with none of the three bits also falls back to FRAME_ZOOM.
    return (mask & FRAME_BIT_CORNERS) ? FRAME_CORNERS : FRAME_ZOOM;
}
