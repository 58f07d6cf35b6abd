/*
 * Draws the picture view's layers as rows and fetches them again at every paint: OnPaint calls
 * Reload, which asks GetItemCount and then GetItem for each layer, and GetItem takes the name from
 * the view returned by ActiveView and the marks from GetItemState. Nothing is kept between paints
 * except items, which the next paint or a WM_CANVAS_REFRESH message rebuilds. Row n spans the full
 * client width, from n times the scaled row height down to the start of the next row. With no
 * view, or a view without a window, there are zero rows and only the background is painted.
 */
#include "KQLayerListView.h"
#include <algorithm>
#include "GlobalData.h"
#include "LayeredViewWnd.h"
#include "PicEditView.h"

BEGIN_MESSAGE_MAP(CKQLayerListView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_CANVAS_REFRESH, OnReload)
END_MESSAGE_MAP()

namespace {

// A length of the list at 96 dpi, at the screen's resolution.
int Scaled(int length)
{
    // The scale is never taken below 1: at 1.5 a 30-pixel row becomes 45, at 1.25 it becomes 38
    // (37.5 rounded), and at 0.8 it stays 30.
    return static_cast<int>(length * std::max(1.0, globalData.m_dblImageScale) + 0.5);
}

// The face colour halfway to mid-grey, lighter than the bar around the list.
COLORREF ListBackground()
{
    const COLORREF face = globalData.clrBarFace;
    // Each channel is averaged with 128; for example, a face colour of (240,240,240) gives
    // (184,184,184).
    return RGB((GetRValue(face) + 128) / 2, (GetGValue(face) + 128) / 2, (GetBValue(face) + 128) / 2);
}

} // namespace

CKQLayerListView::CKQLayerListView() : background(ListBackground()) {}

CKQLayerListView::~CKQLayerListView()
{
}

CPicEditView* CKQLayerListView::ActiveView()
{
    // With no source set, or with a view whose window is not created, the list counts as having no
    // view.
    CPicEditView* view = m_viewSource ? m_viewSource() : nullptr;
    return view && view->m_hWnd ? view : nullptr;
}

int CKQLayerListView::GetItemCount()
{
    CPicEditView* view = ActiveView();
    return view ? static_cast<int>(view->doc.layers.layers.size()) : 0;
}

UINT CKQLayerListView::GetItemState(int index)
{
    CPicEditView* view = ActiveView();
    // An index out of range, or having no view, gives no marks at all.
    if (!view || index < 0 || index >= static_cast<int>(view->doc.layers.layers.size()))
        return 0;
    const CLayerInfo& layer = view->doc.layers.layers[index];
    UINT state = 0;
    // The row index is compared directly with the document's currentId.
    if (index == view->doc.layers.currentId)
        state |= STATE_CURRENT;
    // A layer picked on the canvas shows as ticked even while it is hidden.
    if (layer.visible || layer.picked)
        state |= STATE_VISIBLE;
    if (layer.locked)
        state |= STATE_LOCKED;
    return state;
}

BOOL CKQLayerListView::GetItem(int index, Item& item)
{
    CPicEditView* view = ActiveView();
    if (!view || index < 0 || index >= static_cast<int>(view->doc.layers.layers.size()))
        return FALSE;
    item.name = view->doc.layers.layers[index].name;
    item.state = GetItemState(index);
    item.index = index;
    CRect client;
    GetClientRect(&client);
    const int height = Scaled(kRowHeight);
    // At scale 1, index 2 gives the band from y=60 to y=90.
    item.rect = CRect(0, index * height, client.right, (index + 1) * height);
    return TRUE;
}

void CKQLayerListView::Reload()
{
    // Cleared first, so an item that GetItem refuses is left out and the rows after it keep their
    // own indexes.
    items.clear();
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        Item item;
        if (GetItem(i, item))
            items.push_back(item);
    }
}

LRESULT CKQLayerListView::OnReload(WPARAM, LPARAM)
{
    Reload();
    // The redraw paints at once, and that paint calls Reload again.
    RedrawList();
    return 0;
}

void CKQLayerListView::RedrawList()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKQLayerListView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Repaints the whole client area without erasing it, since each row spans the full width.
    Invalidate(FALSE);
}

BOOL CKQLayerListView::OnEraseBkgnd(CDC*)
{
    // Returning TRUE skips the erase; OnPaint fills the whole client area itself.
    return TRUE;
}

void CKQLayerListView::OnPaint()
{
    CPaintDC paint(this);
    Reload();
    CRect client;
    GetClientRect(&client);
    HDC dc = paint.m_hDC;
    HBRUSH fill = ::CreateSolidBrush(background);
    ::FillRect(dc, &client, fill);
    ::DeleteObject(fill);
    HGDIOBJ oldFont = ::SelectObject(dc, globalData.fontRegular.GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    HPEN line = ::CreatePen(PS_SOLID, 1, RGB(90, 90, 90));
    HGDIOBJ oldPen = ::SelectObject(dc, line);
    for (const Item& item : items) {
        CRect row = item.rect;
        // The 2-pixel sides and 1-pixel top and bottom leave background showing between rows as
        // separators.
        row.DeflateRect(2, 1);
        const bool current = (item.state & STATE_CURRENT) != 0;
        HBRUSH rowFill = ::CreateSolidBrush(current ? RGB(51, 122, 204) : RGB(250, 250, 250));
        ::FillRect(dc, &row, rowFill);
        ::DeleteObject(rowFill);
        // The visible tick box.
        const int half = Scaled(7), y = row.CenterPoint().y;
        // A box two scaled 7-pixel halves wide, 6 scaled pixels in from the row and centred
        // vertically; at scale 1 the row at index 1 gives the box (8,38)-(22,52).
        CRect box(row.left + Scaled(6), y - half, row.left + Scaled(6) + 2 * half, y + half);
        ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
        ::Rectangle(dc, box.left, box.top, box.right, box.bottom);
        if (item.state & STATE_VISIBLE) {
            // The tick is two strokes, drawn with a thicker pen that is deselected and deleted
            // right after.
            HPEN tick = ::CreatePen(PS_SOLID, Scaled(2), RGB(30, 30, 30));
            HGDIOBJ was = ::SelectObject(dc, tick);
            ::MoveToEx(dc, box.left + Scaled(3), box.top + Scaled(7), nullptr);
            ::LineTo(dc, box.left + Scaled(6), box.top + Scaled(10));
            ::LineTo(dc, box.right - Scaled(3), box.top + Scaled(3));
            ::SelectObject(dc, was);
            ::DeleteObject(tick);
        }
        ::SetTextColor(dc, current ? RGB(255, 255, 255) : RGB(20, 20, 20));
        // The text starts 8 scaled pixels after the box and stops 24 scaled pixels before the
        // row's end, which leaves room for the padlock; longer names end in an ellipsis.
        CRect text(box.right + Scaled(8), row.top, row.right - Scaled(24), row.bottom);
        ::DrawTextW(dc, item.name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The shackle arc is drawn unfilled and the body is filled white on the current row and
        // grey elsewhere, both outlined with the grey line pen.
        if (item.state & STATE_LOCKED) {
            // A small padlock at the right end.
            const int x = row.right - 18, y = row.CenterPoint().y - 2;
            ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::Arc(dc, x + 2, y - 7, x + 10, y + 3, x + 10, y - 2, x + 2, y - 2);
            ::SelectObject(dc, ::GetStockObject(current ? WHITE_BRUSH : GRAY_BRUSH));
            ::Rectangle(dc, x, y, x + 12, y + 8);
        }
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(line);
    ::SelectObject(dc, oldFont);
}
