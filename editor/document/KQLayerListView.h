#pragma once
// CKQLayerListView: the layer panel of a layer bar. One cell per layer of the picture view its
// frame gives it (SetViewSource), the background first: the layer's picture, its name below,
// an orange border and a corner mark on the current layer, marks for hidden and locked layers.
// A click makes a layer current; a right click (or the menu key on the current cell) opens the
// layer menu. Message 0x700 makes it reload.
//
// The panel reads the document on its own thread under the document's lock. It keeps one small
// picture per layer, made again only when that layer's picture changed, so that repaints while
// the pointer moves never touch the full-size layers. Everything is drawn into a memory picture
// first and reaches the window in one copy.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "AppFrame.h"
#include "LayerListLayout.h"
#include "StringW.h"
#include "ZVImage.h"

class CPicEditView;

// The panel's marks (Document.rc).
const UINT IDB_LAYER_CURRENT = 275;
const UINT IDB_LAYER_HIDDEN = 437;
const UINT IDB_LAYER_LOCKED = 498;

// A cheap mark of a picture's content: its size, its memory and a grid of its pixels. A picture
// replaced, resized or painted over gives another mark.
uint64_t PictureFingerprint(const CZVImage& picture);

class CKQLayerListView : public CWnd {
public:
    enum : UINT { STATE_CURRENT = 1, STATE_VISIBLE = 2, STATE_LOCKED = 4 };
    struct Item {
        CStringW name;
        const CZVImage* picture = nullptr;   // the panel's small copy of the layer's picture
        UINT state = 0;
        int index = -1;
        CRect rect;
    };
    // The border of the current layer's cell and of the others'.
    static constexpr COLORREF kCurrentBorder = RGB(255, 140, 28);
    static constexpr COLORREF kBorder = RGB(192, 192, 192);
    static constexpr COLORREF kHover = RGB(150, 200, 255);

    CKQLayerListView();
    ~CKQLayerListView() override;

    virtual BOOL GetItem(int index, Item& item);
    virtual int GetItemCount();
    virtual BOOL IsItemSpecial(int index) { (void)index; return FALSE; }
    virtual UINT GetItemState(int index);

    // Where the list finds the view whose layers it shows; the frame that holds the bar sets it.
    void SetViewSource(std::function<CPicEditView*()> source) { m_viewSource = std::move(source); }
    // The view whose layers the list shows, or null.
    CPicEditView* ActiveView();
    // Lays out, rebuilds the cells and repaints.
    void RedrawList();
    // Whether the layer menu's item is enabled (and checked) for the menu target.
    bool MenuItemEnabled(UINT id, bool* checked = nullptr);
    // Scrolls to the position (clamped as the scroll bar would), rebuilds and repaints.
    void ScrollTo(int position);
    // Where a cell's marks go: the current layer's (or the padlock's) bottom-right corner, and
    // the hidden layer's bottom-left one.
    CRect CornerMarkRect(const CRect& cell) const;
    CRect HiddenMarkRect(const CRect& cell) const;
    // The band at the bottom of a cell that its name is written in, clear of the marks, and the
    // names' font.
    CRect NameRect(const Item& item) const;
    HFONT NameFont() const { return HFONT(m_font.m_hObject); }
    // A pixel of the last paint, as the window shows it.
    COLORREF PaintedPixel(int x, int y) const;

    COLORREF background;
    // The cells shown at the last rebuild.
    std::vector<Item> items;
    LayerListLayout layout{0, 0};
    int scrollPos = 0;
    int hover = -1;          // the hovered cell's place in `items`, -1 none
    int menuTarget = 0;      // the layer under the last right click, -1 beside the cells
    // Thumbnails made since creation (each layer's small copy is made only when it changed).
    int thumbnailsMade = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg LRESULT OnReload(WPARAM, LPARAM);
    afx_msg void OnVisible();
    afx_msg void OnLocked();
    afx_msg void OnDuplicate();
    afx_msg void OnDelete();
    afx_msg void OnFront();
    afx_msg void OnBack();
    afx_msg void OnRename();
    afx_msg void OnOptions();
    afx_msg void OnEditText();
    afx_msg void OnUpdateMenuItem(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    struct Thumbnail {
        uint64_t fingerprint = 0;
        CZVImage picture;
        bool seen = false;
    };
    void Measure();
    void Layout();
    void Rebuild();
    void Paint();
    void UpdateScrollBar();
    // The layer's small copy, made again when the layer's picture changed.
    const CZVImage* ThumbnailOf(int index, const CZVImage& picture, uint32_t serial);
    void DrawCell(CDC& dc, const Item& item, bool hovered);
    // Makes the layer current as a click does; the left button also tells the view.
    bool SelectLayer(int index, bool notifyView);

    std::function<CPicEditView*()> m_viewSource;
    CFont m_font;
    int m_band = 0;
    CSize m_corner;
    int m_hiddenSide = 16;
    CZVImage m_iconCurrent, m_iconHidden, m_iconLocked;
    CDC m_memDC;
    CBitmap m_memBitmap;
    CBitmap* m_oldBitmap = nullptr;
    CSize m_client;
    bool m_tracking = false;
    bool m_pressed = false;
    CPoint m_pressedAt;
    std::map<uint64_t, Thumbnail> m_thumbnails;
};
