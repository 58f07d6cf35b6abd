#pragma once
// Whether a picture list rests on whole rows: its position is a row boundary and no picture that
// shows is cut at the top of the list, so that each picture stands above its own caption and a
// click on it takes it.
#include "KQPicListView.h"

namespace testsupport {

inline bool RestsOnWholeRows(CKQPicListView& list)
{
    const int pitch = list.m_layout.pitch;
    if (pitch <= 0 || list.m_nScrollPos % pitch != 0)
        return false;
    for (const KQ_PIC_LIST_VISIBLE& cell : list.m_visible)
        if (cell.rect.top < 0 && cell.rect.bottom > 0)
            return false;
    return true;
}

// Whether the list's last picture shows whole in the list's area.
inline bool ShowsTheLastWhole(CKQPicListView& list)
{
    const int last = list.GetItemCount() - 1;
    for (const KQ_PIC_LIST_VISIBLE& cell : list.m_visible)
        if (cell.index == last)
            return cell.rect.top >= 0 && cell.rect.bottom <= list.m_nClientHeight;
    return false;
}

} // namespace testsupport
