/*
 * Implements the layer panel. Each cell is read from the active view's document under that
 * document's lock. Small thumbnails are kept per layer serial and drawn into a memory bitmap that
 * OnPaint copies to the window. Resizes, reloads and scrolls run Layout, clamp the scroll
 * position, then UpdateScrollBar, Rebuild and Paint, in that order. Rebuild rereads the layers and
 * drops thumbnails whose cells no longer show. A left click makes a layer current and tells the
 * view. A right click sets menuTarget, and the menu's commands are passed on to the view's own
 * layer commands.
 */
#include "KQLayerListView.h"
#include <algorithm>
#include "DrawManager.h"
#include "GlobalData.h"
#include "LayerDocument.h"
#include "LayeredViewWnd.h"
#include "PicEditView.h"
#include "BCGPMDIFrameWnd.h"
#include "PopupMenu.h"
#include "ZVUILibApp.h"

BEGIN_MESSAGE_MAP(CKQLayerListView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_CANVAS_REFRESH, OnReload)
    ON_COMMAND(ID_LAYER_VISIBLE, OnVisible)
    ON_COMMAND(ID_LAYER_LOCKED, OnLocked)
    ON_COMMAND(ID_LAYER_DUPLICATE, OnDuplicate)
    ON_COMMAND(ID_LAYER_DELETE, OnDelete)
    ON_COMMAND(ID_LAYER_FRONT, OnFront)
    ON_COMMAND(ID_LAYER_BACK, OnBack)
    ON_COMMAND(ID_LAYER_RENAME, OnRename)
    ON_COMMAND(ID_LAYER_OPTIONS, OnOptions)
    ON_COMMAND(ID_LAYER_EDIT_TEXT, OnEditText)
    ON_UPDATE_COMMAND_UI(ID_LAYER_VISIBLE, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_LOCKED, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_DELETE, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_FRONT, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_BACK, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_RENAME, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_OPTIONS, OnUpdateMenuItem)
    ON_UPDATE_COMMAND_UI(ID_LAYER_EDIT_TEXT, OnUpdateMenuItem)
END_MESSAGE_MAP()

namespace {

// A length of the panel at 96 dpi, at the screen's resolution.
int Scaled(int length)
{
    // The screen scale is never taken below 1, and the result is rounded: at scale 1.5, Scaled(16)
    // gives 24 and Scaled(3) gives 4.5 + 0.5, so 5.
    return static_cast<int>(length * std::max(1.0, globalData.m_dblImageScale) + 0.5);
}

bool LoadMark(UINT id, CZVImage& picture)
{
    // The application's resource module is tried first, then the executable's own; the first one
    // that loads the PNG wins. If neither loads it, the mark stays as it was.
    for (HMODULE module : {AfxGetResourceHandle(), ::GetModuleHandleW(nullptr)})
        if (picture.LoadPNG(id, module))
            return true;
    return false;
}

} // namespace

uint64_t PictureFingerprint(const CZVImage& picture)
{
    // Every value is folded in by xor and then a multiply, so the order in which values are mixed
    // changes the result.
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    const long w = long(picture.GetWidth()), h = long(picture.GetHeight());
    mix(uint64_t(w));
    mix(uint64_t(h));
    mix(uint64_t(picture.GetBpp()));
    // The pixel buffer's address is mixed in, so a picture whose memory was reallocated gives a
    // new mark even if every sampled pixel still matches.
    mix(reinterpret_cast<uintptr_t>(picture.GetBits()));
    mix(picture.AlphaIsValid() ? 1 : 0);
    // Samples a 48 x 48 grid at the centre of each grid cell. For a width of 96, column i is read
    // at 2i + 1, so 1 through 95. For a width below 48, w / grid is 0 and several samples fall on
    // the same column. An empty picture mixes no pixels.
    const int grid = 48;
    for (int j = 0; j < grid && h > 0; ++j)
        for (int i = 0; i < grid && w > 0; ++i) {
            const RGBQUAD c = picture.GetPixelColor(long(int64_t(i) * w / grid + (w / grid) / 2),
                                                    long(int64_t(j) * h / grid + (h / grid) / 2), true);
            // The four channels are packed into one 32-bit value, red lowest, before mixing.
            mix(uint64_t(c.rgbRed) | uint64_t(c.rgbGreen) << 8 | uint64_t(c.rgbBlue) << 16 | uint64_t(c.rgbReserved) << 24);
        }
    return hash;
}

namespace {

// The picture's rectangle fitted into the box, proportion kept, centred.
CRect FitInto(const CRect& box, long width, long height)
{
    // With no size on either side, the result is an empty rectangle at the box's centre, which
    // draws nothing.
    if (width <= 0 || height <= 0 || box.Width() <= 0 || box.Height() <= 0)
        return CRect(box.CenterPoint(), CSize(0, 0));
    // The picture is fitted to the box's width first. Example: a 100 x 60 box and a 200 x 100
    // picture give h = 50, so the rectangle is 100 x 50 with y offset 5. A 100 x 200 picture gives
    // h = 200, which is too tall, so h becomes 60 and w becomes 30, centred at x = 35.
    int w = box.Width(), h = int(int64_t(height) * w / width);
    if (h > box.Height()) {
        h = box.Height();
        w = std::max(1, int(int64_t(width) * h / height));
    }
    // A very wide picture can give a height of 0, so at least one row is kept.
    h = std::max(h, 1);
    const int x = box.left + (box.Width() - w) / 2, y = box.top + (box.Height() - h) / 2;
    return CRect(x, y, x + w, y + h);
}

} // namespace

CKQLayerListView::CKQLayerListView() : background(SkinListColor(globalData.clrBarFace)) {}

CKQLayerListView::~CKQLayerListView() = default;

// Every reader goes through here. It gives null when no source is set, when the view has no
// window, or when the view is closing, so callers just check for null.
CPicEditView* CKQLayerListView::ActiveView()
{
    CPicEditView* view = m_viewSource ? m_viewSource() : nullptr;
    return view && view->m_hWnd && !view->IsClosing() ? view : nullptr;
}

int CKQLayerListView::GetItemCount()
{
    CPicEditView* view = ActiveView();
    if (!view)
        return 0;
    CDocumentLockScope hold(view->doc.lock);
    return static_cast<int>(view->doc.layers.layers.size());
}

UINT CKQLayerListView::GetItemState(int index)
{
    CPicEditView* view = ActiveView();
    if (!view)
        return 0;
    CDocumentLockScope hold(view->doc.lock);
    if (index < 0 || index >= static_cast<int>(view->doc.layers.layers.size()))
        return 0;
    const CLayerInfo& layer = view->doc.layers.layers[index];
    UINT state = 0;
    if (index == view->doc.layers.currentId)
        state |= STATE_CURRENT;
    // A layer that is picked counts as visible even when hidden, so the hidden mark shows only
    // when both flags are clear.
    if (layer.visible || layer.picked)
        state |= STATE_VISIBLE;
    if (layer.locked)
        state |= STATE_LOCKED;
    return state;
}

BOOL CKQLayerListView::GetItem(int index, Item& item)
{
    CPicEditView* view = ActiveView();
    if (!view)
        return FALSE;
    CDocumentLockScope hold(view->doc.lock);
    if (index < 0 || index >= static_cast<int>(view->doc.layers.layers.size()))
        return FALSE;
    const CLayerInfo& layer = view->doc.layers.layers[index];
    item.name = layer.name;
    // A page's background comes without a name: the panel calls it what the editor calls its own.
    if (index == 0 && layer.type == LAYER_BACKGROUND && item.name.IsEmpty())
        item.name = TranslateString(L"Background");
    item.state = GetItemState(index);
    item.index = index;
    item.picture = ThumbnailOf(index, layer.displayed, layer.serial);
    return TRUE;
}

const CZVImage* CKQLayerListView::ThumbnailOf(int index, const CZVImage& picture, uint32_t serial)
{
    if (!picture.IsValid())
        return nullptr;
    // A layer with a serial is keyed by it, so its thumbnail follows the layer when layers are
    // reordered. A layer without a serial is keyed by its index with bit 32 set: index 3 gives
    // 0x100000003, which can never equal a 32-bit serial.
    const uint64_t key = serial ? uint64_t(serial) : (uint64_t(1) << 32) | uint32_t(index);
    // The subscript creates an empty entry for a new key. Setting seen keeps the entry through
    // Rebuild's sweep.
    Thumbnail& kept = m_thumbnails[key];
    kept.seen = true;
    const uint64_t mark = PictureFingerprint(picture);
    if (kept.picture.IsValid() && kept.fingerprint == mark)
        return &kept.picture;
    // The picture box of a cell: above the name band, inside the border.
    const CRect box(0, 0, std::max(1, layout.cellWidth - Scaled(12)), std::max(1, layout.cellHeight - m_band - Scaled(10)));
    const CRect fit = FitInto(box, long(picture.GetWidth()), long(picture.GetHeight()));
    CZVImage made;
    // If the shrink fails, the cell gets no picture. The entry keeps its older picture and
    // fingerprint, so the next rebuild reuses that older picture unless the fingerprint has
    // changed, in which case it tries the shrink again.
    if (!const_cast<CZVImage&>(picture).QIShrink(std::max(1, fit.Width()), std::max(1, fit.Height()), &made))
        return nullptr;
    kept.picture.Transfer(made);
    kept.fingerprint = mark;
    ++thumbnailsMade;
    return &kept.picture;
}

int CKQLayerListView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    Measure();
    scrollPos = 0;
    hover = -1;
    menuTarget = 0;
    m_pressed = false;
    items.clear();
    // A mark that fails to load is left unloaded, and creation still succeeds.
    LoadMark(IDB_LAYER_CURRENT, m_iconCurrent);
    LoadMark(IDB_LAYER_HIDDEN, m_iconHidden);
    LoadMark(IDB_LAYER_LOCKED, m_iconLocked);
    return 0;
}

void CKQLayerListView::Measure()
{
    LOGFONTW font = {};
    font.lfHeight = Scaled(16);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(font.lfFaceName, L"Tahoma");
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const CSize text = dc.GetTextExtent(CStringW(L"O"));
    const CSize background = dc.GetTextExtent(CStringW(TranslateString(L"Background")));
    dc.SelectObject(old);
    // The name band is one line of text plus 18 scaled pixels of padding.
    m_band = text.cy + Scaled(18);
    // Wide enough for the first layer's name beside the current layer's mark (see NameRect).
    layout = LayerListLayout(LayerListLayout::CellWidthForName(m_band + Scaled(64), background.cx, Scaled(3) + 3),
                             m_band + Scaled(48));
    m_corner.cx = layout.cellWidth / 4;
    // The corner mark is a quarter of the cell's width, with a height of 21/24 of that: a 96-pixel
    // cell gives a 24 x 21 mark.
    m_corner.cy = m_corner.cx * 21 / 24;
    m_hiddenSide = Scaled(16);
    // Thumbnails were fitted to the old cell size, so all of them are made again.
    m_thumbnails.clear();
}

void CKQLayerListView::OnDestroy()
{
    if (m_memDC.m_hDC) {
        // The original bitmap is put back before the DC is deleted, so the memory bitmap is no
        // longer selected into it when it is deleted.
        m_memDC.SelectObject(m_oldBitmap);
        m_memDC.DeleteDC();
    }
    m_memBitmap.DeleteObject();
    m_thumbnails.clear();
    items.clear();
    CWnd::OnDestroy();
}

void CKQLayerListView::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Sizes are kept at 1 or more, so the compatible bitmap is never created empty.
    m_client = CSize(std::max(cx, 1), std::max(cy, 1));
    CClientDC screen(this);
    if (m_memDC.m_hDC) {
        m_memDC.SelectObject(m_oldBitmap);
        m_memDC.DeleteDC();
    }
    m_memBitmap.DeleteObject();
    m_memDC.CreateCompatibleDC(&screen);
    m_memBitmap.CreateCompatibleBitmap(&screen, m_client.cx, m_client.cy);
    m_oldBitmap = m_memDC.SelectObject(&m_memBitmap);
    // A resize brings the position back within the rows.
    Layout();
    scrollPos = layout.ClampScroll(scrollPos);
    UpdateScrollBar();
    Rebuild();
    Paint();
}

void CKQLayerListView::Layout()
{
    CRect client;
    // Without a window the client rectangle stays empty, and the layout is arranged for 0 x 0.
    if (m_hWnd)
        GetClientRect(&client);
    layout.Arrange(client.Width(), client.Height(), GetItemCount());
}

void CKQLayerListView::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // A range of 0 when no scroll bar is needed leaves nothing to scroll.
    info.nMax = layout.NeedsScrollBar() ? layout.total : 0;
    info.nPage = UINT(layout.height);
    info.nPos = scrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    ShowScrollBar(SB_VERT, layout.NeedsScrollBar());
}

void CKQLayerListView::Rebuild()
{
    std::vector<Item> cells;
    // Clears every seen flag. ThumbnailOf sets the flag again for each layer drawn, and the loop
    // below erases the rest.
    for (auto& kept : m_thumbnails)
        kept.second.seen = false;
    for (const LayerListCell& cell : layout.Cells(scrollPos)) {
        Item item;
        if (!GetItem(cell.index, item))
            break;
        item.rect = cell.rect;
        cells.push_back(item);
    }
    // Thumbnails of layers that no longer show (or exist) are let go, those on screen kept.
    for (auto it = m_thumbnails.begin(); it != m_thumbnails.end();)
        it = it->second.seen ? std::next(it) : m_thumbnails.erase(it);
    items.swap(cells);
    // The hovered place indexes items, so it is dropped when the list has shrunk below it.
    if (hover >= int(items.size()))
        hover = -1;
}

void CKQLayerListView::RedrawList()
{
    if (!m_hWnd)
        return;
    Layout();
    // Only the upper limit is applied here, for when layers were removed while the list was
    // scrolled down.
    scrollPos = std::min(scrollPos, layout.ScrollLimit());
    UpdateScrollBar();
    Rebuild();
    Paint();
}

LRESULT CKQLayerListView::OnReload(WPARAM, LPARAM)
{
    RedrawList();
    return 0;
}

void CKQLayerListView::ScrollTo(int position)
{
    scrollPos = std::max(0, std::min(position, layout.ScrollLimit()));
    UpdateScrollBar();
    Rebuild();
    Paint();
}

void CKQLayerListView::DrawCell(CDC& dc, const Item& item, bool hovered)
{
    const CRect cell = item.rect;
    const bool current = (item.state & STATE_CURRENT) != 0;
    const bool locked = (item.state & STATE_LOCKED) != 0;
    CRect band = NameRect(item);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(30, 30, 30));
    CFont* oldFont = dc.SelectObject(&m_font);
    ::DrawTextW(dc.m_hDC, item.name, -1, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.SelectObject(oldFont);
    // The picture above it, with a drop shadow.
    if (item.picture && item.picture->IsValid()) {
        const CRect box(cell.left + Scaled(6), cell.top + Scaled(5), cell.right - Scaled(6), cell.bottom - m_band - Scaled(5));
        const CRect fit = FitInto(box, long(item.picture->GetWidth()), long(item.picture->GetHeight()));
        CBCGPDrawManager(dc).DrawShadow(fit, 5, 100, 50);
        item.picture->Draw(dc.m_hDC, fit);
    }
    // The border.
    const int thickness = current ? Scaled(2) : 1;
    CBrush border(current ? kCurrentBorder : kBorder);
    CRect frame = cell;
    for (int i = 0; i < thickness; ++i) {
        dc.FrameRect(&frame, &border);
        frame.DeflateRect(1, 1);
    }
    const CRect corner = CornerMarkRect(cell);
    // A locked current layer shows the padlock in the corner instead of the current mark.
    if (current && !locked)
        m_iconCurrent.Draw(dc.m_hDC, corner, nullptr, true);
    if (!(item.state & STATE_VISIBLE))
        m_iconHidden.Draw(dc.m_hDC, HiddenMarkRect(cell), nullptr, true);
    if (locked) {
        // The padlock square, in the corner's height.
        const CRect padlock(corner.right - corner.Height(), corner.top, corner.right, corner.bottom);
        m_iconLocked.Draw(dc.m_hDC, padlock, nullptr, true);
    }
    if (hovered) {
        CRect light = cell;
        // The highlight reaches 5 pixels beyond the cell, with a one-pixel line one pixel further
        // out.
        light.InflateRect(5, 5);
        CBCGPDrawManager(dc).HighlightRect(light, 30, (COLORREF)-1, 0, kHover);
        light.InflateRect(1, 1);
        CBrush line(kHover);
        dc.FrameRect(&light, &line);
    }
}

CRect CKQLayerListView::CornerMarkRect(const CRect& cell) const
{
    // The mark is inset 2 pixels from the cell's bottom-right corner.
    return CRect(cell.right - 2 - m_corner.cx, cell.bottom - 2 - m_corner.cy, cell.right - 2, cell.bottom - 2);
}

CRect CKQLayerListView::HiddenMarkRect(const CRect& cell) const
{
    return CRect(cell.left + 2, cell.bottom - m_hiddenSide, cell.left + 2 + m_hiddenSide, cell.bottom);
}

CRect CKQLayerListView::NameRect(const Item& item) const
{
    const CRect cell = item.rect;
    CRect band(cell.left + Scaled(3), cell.bottom - m_band, cell.right - Scaled(3), cell.bottom);
    // The corner mark sits in the band: the name keeps clear of it, and of the hidden mark.
    if (item.state & (STATE_CURRENT | STATE_LOCKED))
        band.right = std::min(band.right, CornerMarkRect(cell).left - 1);
    if (!(item.state & STATE_VISIBLE))
        band.left = std::max(band.left, HiddenMarkRect(cell).right + 1);
    return band;
}

COLORREF CKQLayerListView::PaintedPixel(int x, int y) const
{
    // Reads the memory bitmap, not the screen. It gives CLR_INVALID before the first size message,
    // when no memory DC exists.
    return m_memDC.m_hDC ? ::GetPixel(m_memDC.m_hDC, x, y) : CLR_INVALID;
}

void CKQLayerListView::Paint()
{
    if (!m_hWnd || !m_memDC.m_hDC)
        return;
    CRect client(0, 0, m_client.cx, m_client.cy);
    m_memDC.FillSolidRect(&client, background);
    for (size_t i = 0; i < items.size(); ++i)
        DrawCell(m_memDC, items[i], int(i) == hover);
    // With RDW_UPDATENOW, OnPaint runs before this returns, so the window shows this paint at
    // once.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CKQLayerListView::OnEraseBkgnd(CDC*)
{
    // Nothing is erased, because OnPaint's copy covers the whole client area; erasing first would
    // flicker.
    return TRUE;
}

void CKQLayerListView::OnPaint()
{
    CPaintDC paint(this);
    if (m_memDC.m_hDC)
        paint.BitBlt(0, 0, m_client.cx, m_client.cy, &m_memDC, 0, 0, SRCCOPY);
}

void CKQLayerListView::OnMouseMove(UINT flags, CPoint point)
{
    int under = -1;
    // If cells overlap, the last cell containing the point wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rect.PtInRect(point))
            under = int(i);
    // A move after a press repaints even when the hovered cell is the same, and the press flag is
    // cleared.
    if (under != hover || m_pressed) {
        hover = under;
        Paint();
    }
    m_pressed = false;
    // The leave notice is asked for once, and asked for again after each leave arrives; without
    // the request, WM_MOUSELEAVE never comes.
    if (!m_tracking) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_tracking = ::TrackMouseEvent(&track) != FALSE;
    }
    CWnd::OnMouseMove(flags, point);
}

LRESULT CKQLayerListView::OnMouseLeave(WPARAM, LPARAM)
{
    m_tracking = false;
    if (hover >= 0) {
        hover = -1;
        Paint();
    }
    return 0;
}

BOOL CKQLayerListView::OnMouseWheel(UINT, short delta, CPoint)
{
    // A positive delta, meaning the wheel turned away from the user, steps one row up.
    ScrollTo(layout.Step(scrollPos, delta > 0 ? -1 : 1));
    return TRUE;
}

void CKQLayerListView::OnVScroll(UINT code, UINT, CScrollBar*)
{
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info);
    switch (code) {
    case SB_LINEUP: ScrollTo(layout.Step(scrollPos, -1)); break;
    case SB_LINEDOWN: ScrollTo(layout.Step(scrollPos, 1)); break;
    case SB_THUMBPOSITION:
    // The drag position is read from nTrackPos, not from the message's position argument, which
    // carries only 16 bits. Page up and page down fall to the default and do nothing.
    case SB_THUMBTRACK: ScrollTo(info.nTrackPos); break;
    default: break;
    }
}

bool CKQLayerListView::SelectLayer(int index, bool notifyView)
{
    CPicEditView* view = ActiveView();
    if (!view || index < 0)
        return false;
    {
        CDocumentLockScope hold(view->doc.lock);
        if (index >= int(view->doc.layers.layers.size()))
            return false;
        CLayeredManage& layers = view->doc.layers;
        const CLayerInfo& layer = layers.layers[index];
        layers.currentId = index;
        if (notifyView) {
            layers.currentLocked = layer.locked;
            layers.currentHasAlpha = layer.displayed.AlphaIsValid() ? 1 : 0;
            // Making the first layer current through a click resets the view's tracker and frame.
            if (index == 0) {
                view->doc.tracker.Reset();
                view->frame.Reset();
            }
        }
    }
    view->RequestRedraw();
    if (notifyView)
        view->OnCurrentLayerNotify();
    return true;
}

void CKQLayerListView::OnLButtonDown(UINT flags, CPoint point)
{
    if (!m_pressed) {
        m_pressed = true;
        // The press is stored in list coordinates, scroll offset included, and only for the first
        // press before the next move.
        m_pressedAt = CPoint(point.x, point.y + scrollPos);
    }
    const int index = LayerListLayout::HitTest(layout.Cells(scrollPos), point);
    // The count is checked again, because the layout's cells can outnumber the document's layers.
    if (index >= 0 && index < GetItemCount())
        SelectLayer(index, true);
    Rebuild();
    Paint();
    CWnd::OnLButtonDown(flags, point);
}

void CKQLayerListView::OnRButtonDown(UINT flags, CPoint point)
{
    // A right click outside every cell leaves -1, and the menu will not open.
    menuTarget = LayerListLayout::HitTest(layout.Cells(scrollPos), point);
    if (menuTarget >= 0)
        SelectLayer(menuTarget, false);
    Rebuild();
    Paint();
    CWnd::OnRButtonDown(flags, point);
}

void CKQLayerListView::OnContextMenu(CWnd*, CPoint point)
{
    // (-1, -1) means the keyboard opened the menu. The menu then opens at the centre of the
    // current layer's cell, and only if that cell is on screen.
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: at the current layer's cell, when it shows.
        menuTarget = -1;
        for (const Item& item : items)
            if (item.state & STATE_CURRENT) {
                menuTarget = item.index;
                point = CPoint(item.rect.left + item.rect.Width() / 2, item.rect.top + item.rect.Height() / 2);
                ClientToScreen(&point);
            }
    }
    if (menuTarget < 0)
        return;
    CWnd* main = AfxGetMainWnd();
    // The popup is built only under the application's frame type.
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CBCGPMDIFrameWnd)))
        return;
    HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_LAYER_MENU));
    if (!menu)
        return;
    TranslateLayerMenu(menu);
    auto* popup = new CBCGPPopupMenu;
    // After the popup is created, UpdateDialogControls runs OnUpdateMenuItem for each item, so
    // items are enabled and checked for the current menuTarget.
    if (popup->Create(this, point.x, point.y, ::GetSubMenu(menu, 0), FALSE, TRUE))
        UpdateDialogControls(this, FALSE);
    ::DestroyMenu(menu);
}

bool CKQLayerListView::MenuItemEnabled(UINT id, bool* checked)
{
    // checked is cleared first, so it reads false whenever the item ends up disabled.
    if (checked)
        *checked = false;
    CPicEditView* view = ActiveView();
    if (!view)
        return false;
    CDocumentLockScope hold(view->doc.lock);
    const CLayeredManage& layers = view->doc.layers;
    const int count = int(layers.layers.size());
    // A target the document no longer has: nothing applies to it.
    if (menuTarget < 0 || menuTarget >= count)
        return false;
    const CLayerInfo& layer = layers.layers[menuTarget];
    // The enabled and checked state comes from the view's LayerMenuRule, given the target's type,
    // flags and the layer count.
    const CPicEditView::LayerMenuFacts facts = {menuTarget, layer.type, layer.locked != 0, layer.visible != 0, count};
    const CPicEditView::LayerMenuItem item = CPicEditView::LayerMenuRule(id, facts);
    if (checked)
        *checked = item.checked;
    return item.enabled;
}

void CKQLayerListView::OnUpdateMenuItem(CCmdUI* ui)
{
    bool checked = false;
    ui->Enable(MenuItemEnabled(ui->m_nID, &checked));
    ui->SetCheck(checked ? 1 : 0);
}

void CKQLayerListView::OnVisible()
{
    // The menu's target is made current again (the document may have changed since the press)
    // and the view's own command records the change, as from its own menu.
    CPicEditView* view = ActiveView();
    // SelectLayer refuses a target that is out of range, so the command is dropped when the layer
    // is gone.
    if (view && SelectLayer(menuTarget, false))
        view->OnLayerVisible();
}

void CKQLayerListView::OnEditText()
{
    // The text sheet works on the current layer, which the menu's target became on the press.
    if (CPicEditView* view = ActiveView())
        view->OnEditText();
}

void CKQLayerListView::OnLocked()
{
    if (CPicEditView* view = ActiveView())
        view->OnLayerLocked();
}

void CKQLayerListView::OnDuplicate()
{
    if (CPicEditView* view = ActiveView())
        view->OnLayerDuplicate();
}

void CKQLayerListView::OnDelete()
{
    if (CPicEditView* view = ActiveView())
        view->OnLayerDelete();
}

void CKQLayerListView::OnFront()
{
    if (CPicEditView* view = ActiveView())
        view->OnLayerFront();
}

void CKQLayerListView::OnBack()
{
    if (CPicEditView* view = ActiveView())
        view->OnLayerBack();
}

void CKQLayerListView::OnRename()
{
    if (CPicEditView* view = ActiveView())
        view->OnRenameLayer();
}

void CKQLayerListView::OnOptions()
{
    if (CPicEditView* view = ActiveView())
        view->OnLayerOptions();
}
