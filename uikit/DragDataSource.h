#pragma once
// Dragging a set of files out of a list to the shell or another program, as a file-drop list,
// and reading the file-drop lists that come in.
#include <string>
#include <vector>
#include "AppFrame.h"
#include "RecycleBin.h"
#include "ZVUILibDef.h"

// The drop source of a file drag; it keeps the set being dragged.
class ZVUILIB_API CDragDataSource : public COleDropSource {
public:
    explicit CDragDataSource(const KQPathSet& files) : m_files(files) {}
    const KQPathSet& GetFiles() const { return m_files; }

private:
    KQPathSet m_files;
};

// A modal drag of the set, offering a move or a copy; nothing happens for an empty set.
ZVUILIB_API void DragDropFileList(const KQPathSet& files, bool move);

namespace dragdrop {
// The CF_HDROP block of the set in set order (movable shared memory, owned by the caller);
// null when the set holds no path or the memory is not there.
ZVUILIB_API HGLOBAL MakeDropFilesBlock(const KQPathSet& files);
// The paths of a CF_HDROP block (a dropped HDROP or another program's clipboard block), in
// order. The block is read within its own size, wide or ANSI as its header says: a path must
// end with its zero inside the block, the first empty one ends the list, and a path longer
// than kMaxDropPath is left out. A handle that is no memory block of the system's (a drop handed
// over by its address) is read by the system's own reader.
const size_t kMaxDropPath = 32767;
ZVUILIB_API std::vector<std::wstring> ReadDropFilesBlock(HGLOBAL block);
} // namespace dragdrop
