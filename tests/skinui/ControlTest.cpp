// The skinned controls in the gallery dialog, driven by messages; their painting read back
// from a memory device.
#include <memory>
#include "GalleryDialog.h"

namespace {

// A control's client area printed into a 32-bit memory bitmap.
class Printed {
public:
    // Prints the client area of wnd into a 32-bit DIB held by a memory DC, and At reads the pixels
    // back later. The window must already exist, because its client rect sets the bitmap's size.
    explicit Printed(CWnd* wnd)
    {
        wnd->GetClientRect(&m_rect);
        CClientDC screen(nullptr);
        m_dc.CreateCompatibleDC(&screen);
        BITMAPINFO bi = {};
        // The negative height makes the DIB top-down, so rows in At(x, y) count from the top, as
        // client coordinates do. With 32 bits and BI_RGB each pixel is one DWORD.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), m_rect.Width(), -m_rect.Height(), 1, 32, BI_RGB};
        void* bits = nullptr;
        m_bitmap.Attach(::CreateDIBSection(screen.m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_old = m_dc.SelectObject(&m_bitmap);
        // The bitmap is filled first with an odd colour, so any pixel the control leaves unpainted
        // stays RGB(1, 2, 3) and fails every colour the tests expect.
        m_dc.FillSolidRect(m_rect, RGB(1, 2, 3));
        // Sending WM_PRINTCLIENT with PRF_CLIENT has the control paint its client area into this
        // DC before the constructor returns.
        wnd->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc.m_hDC), PRF_CLIENT);
    }
    // Puts the DC's first bitmap back, so m_bitmap is no longer selected when its own destructor
    // deletes it. The members are destroyed after this body runs.
    ~Printed() { m_dc.SelectObject(m_old); }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    const CRect& Rect() const { return m_rect; }

private:
    CRect m_rect;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

class ControlTest : public testing::Test {
protected:
    // Every test starts from the VS2012 look with a fixed red accent, so pixel checks can compare
    // against kAccent. The dialog opens modeless, and messages are pumped briefly so that creation
    // and the first paints settle.
    void SetUp() override
    {
        CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManagerVS2012));
        CBCGPVisualManagerVS2012::SetAccentColorRGB(kAccent);
        ASSERT_TRUE(m_dialog.OpenModeless());
        PumpFor(50);
    }
    // Puts the blue accent back, so later tests do not inherit the red one.
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        CBCGPVisualManagerVS2012::SetAccentColor(CBCGPVisualManagerVS2012::VS2012_Blue);
    }
    static constexpr COLORREF kAccent = RGB(200, 30, 30);
    CGalleryDialog m_dialog;
};

// FromHandlePermanent returns only MFC objects that are attached to the window for good, so a
// skinned class here means the control was subclassed and is not just wrapped for the moment.
TEST_F(ControlTest, PlainControlsAreTakenOverBySkinnedOnes)
{
    const struct {
        int id;
        CRuntimeClass* expected;
    } cases[] = {
        {IDC_EDIT, RUNTIME_CLASS(CBCGPEdit)},
        {IDC_BUTTON, RUNTIME_CLASS(CBCGPButton)},
        {IDOK, RUNTIME_CLASS(CBCGPButton)},
        {IDC_SPIN, RUNTIME_CLASS(CBCGPSpinButtonCtrl)},
        {IDC_THEME, RUNTIME_CLASS(CBCGPComboBox)},
        {IDC_TREE, RUNTIME_CLASS(CBCGPTreeCtrl)},
        {IDC_SCROLL, RUNTIME_CLASS(CBCGPScrollBar)},
        {IDC_COLOR, RUNTIME_CLASS(CBCGPColorButton)},   // bound by the dialog, kept
    };
    for (const auto& c : cases) {
        CWnd* wnd = CWnd::FromHandlePermanent(m_dialog.GetDlgItem(c.id)->GetSafeHwnd());
        ASSERT_TRUE(wnd) << c.id;
        EXPECT_TRUE(wnd->IsKindOf(c.expected)) << c.id << " is " << wnd->GetRuntimeClass()->m_lpszClassName;
    }
    // Check boxes keep the system's behaviour.
    EXPECT_EQ(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(IDC_CHECK)->GetSafeHwnd()), nullptr);
}

// A click opens the palette popup. A left-button release on a cell picks that colour, closes the
// popup and tells the parent, which counts the picks in m_colorClicks.
TEST_F(ControlTest, ColourButtonReturnsThePickedColour)
{
    m_dialog.m_color.SendMessage(BM_CLICK);
    CWnd* popup = m_dialog.m_color.GetPopup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(m_dialog.m_colorClicks, 0) << "opening the palette is no pick";

    int count = 0;
    const COLORREF* colors = CBCGPColor::GetRGBArray(count);
    // The cell centre comes from the layout helper. The test expects the popup to place cell 8
    // where LayoutPalette puts it for these arguments, so the two must stay in step.
    const skinui::PaletteLayout layout = skinui::LayoutPalette(count, 14, 18, TRUE, TRUE);
    const int pick = 8;
    const CPoint at = layout.cells[pick].CenterPoint();
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The popup closes after the click has been handled, so messages are pumped until GetPopup
    // reports none before the colour is read.
    ASSERT_TRUE(PumpUntil([&] { return m_dialog.m_color.GetPopup() == nullptr; }));
    EXPECT_EQ(m_dialog.m_color.GetColor(), colors[pick]);
    EXPECT_FALSE(m_dialog.m_color.IsAutomatic());
    EXPECT_EQ(m_dialog.m_colorClicks, 1) << "the parent hears of the new colour";

    // The automatic entry.
    m_dialog.m_color.SendMessage(BM_CLICK);
    ASSERT_TRUE(m_dialog.m_color.GetPopup());
    const CPoint automatic = layout.automatic.CenterPoint();
    m_dialog.m_color.GetPopup()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(automatic.x, automatic.y));
    ASSERT_TRUE(PumpUntil([&] { return m_dialog.m_color.GetPopup() == nullptr; }));
    EXPECT_TRUE(m_dialog.m_color.IsAutomatic());
    // Picking the automatic entry sets the automatic flag, and GetColor then reports black.
    EXPECT_EQ(m_dialog.m_color.GetColor(), RGB(0, 0, 0));

    // Escape closes without a pick.
    m_dialog.m_color.SendMessage(BM_CLICK);
    ASSERT_TRUE(m_dialog.m_color.GetPopup());
    m_dialog.m_color.GetPopup()->SendMessage(WM_KEYDOWN, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return m_dialog.m_color.GetPopup() == nullptr; }));
    // The count stays at 2, one for the palette pick and one for the automatic pick, so Escape
    // sends no notification.
    EXPECT_EQ(m_dialog.m_colorClicks, 2);
}

TEST_F(ControlTest, BrowseButtonFillsAFolder)
{
    CTestFolderEdit& edit = m_dialog.m_folder;
    CRect button = edit.GetBrowseButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    CRect window;
    edit.GetWindowRect(&window);
    // The code treats the browse rect as relative to the window's top-left. WM_NCHITTEST takes
    // screen coordinates, so the rect is moved by the window's screen origin.
    button.OffsetRect(window.left, window.top);
    const CPoint pt = button.CenterPoint();
    // The browse button lies in the non-client area and reports HTBORDER. The same hit code is
    // passed with WM_NCLBUTTONDOWN below to press it.
    ASSERT_EQ(edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTBORDER);
    // Left of the button is the text field.
    EXPECT_EQ(edit.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(button.left - 10, pt.y)), HTCLIENT);

    // Pressing the button asks for a folder once and puts the answer into the edit. m_asked counts
    // the requests.
    edit.SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(pt.x, pt.y));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"C:\\Photos\\2026"));
    EXPECT_EQ(edit.m_asked, 1);

    // A cancelled picker leaves the text.
    edit.m_answer = L"";
    // An empty answer stands for a cancelled picker, and the earlier text must survive it.
    edit.SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(pt.x, pt.y));
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"C:\\Photos\\2026"));
}

TEST_F(ControlTest, SpinAndScrollBarLightUpUnderTheMouse)
{
    auto* spin = static_cast<CBCGPSpinButtonCtrl*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(IDC_SPIN)->GetSafeHwnd()));
    auto* scroll = static_cast<CBCGPScrollBar*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(IDC_SCROLL)->GetSafeHwnd()));
    CRect r;
    spin->GetClientRect(&r);
    // Points 2 pixels below the top and 3 above the bottom fall in the upper and lower buttons.
    // The hot button is 1 for the upper, 2 for the lower and 0 for none.
    const CPoint upper(r.Width() / 2, 2), lower(r.Width() / 2, r.bottom - 3);
    // Each Printed is a fresh snapshot, so every read shows the hot state at that moment. The idle
    // colour is taken before any mouse move.
    const COLORREF idle = Printed(spin).At(upper.x, upper.y);
    spin->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(upper.x, upper.y));
    EXPECT_EQ(spin->GetHotButton(), 1);
    EXPECT_NE(Printed(spin).At(upper.x, upper.y), idle);
    // Only the hovered half changes. The lower point still matches the idle colour sampled at the
    // upper point.
    EXPECT_EQ(Printed(spin).At(lower.x, lower.y), idle);
    spin->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(lower.x, lower.y));
    EXPECT_EQ(spin->GetHotButton(), 2);
    spin->SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(spin->GetHotButton(), 0);
    EXPECT_EQ(Printed(spin).At(upper.x, upper.y), idle);

    scroll->GetClientRect(&r);
    const CPoint arrow(r.Width() / 2, 2);
    // Pixel (1, 1) is expected to lie in the first arrow button and to change with its hot state.
    const COLORREF plain = Printed(scroll).At(1, 1);
    scroll->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(arrow.x, arrow.y));
    EXPECT_EQ(scroll->GetHotPart(), CBCGPScrollBar::PartFirstButton);
    EXPECT_NE(Printed(scroll).At(1, 1), plain);
    scroll->SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(scroll->GetHotPart(), CBCGPScrollBar::PartNone);
    EXPECT_EQ(Printed(scroll).At(1, 1), plain);
}

TEST_F(ControlTest, SliderAndProgressPaintWithTheAccent)
{
    {
        Printed slider(&m_dialog.m_slider);
        CRect thumb;
        m_dialog.m_slider.GetThumbRect(&thumb);
        EXPECT_EQ(slider.At(thumb.CenterPoint().x, thumb.CenterPoint().y), kAccent);
        // Beside the thumb: the channel line, then the dialog's face.
        EXPECT_EQ(slider.At(thumb.left - 20, 1), globalData.clrBarFace);
    }
    {
        Printed progress(&m_dialog.m_progress);
        const CRect r = progress.Rect();
        // The dialog leaves the bar half done. For a width of 200, x = 50 is filled with the
        // accent and x = 150 shows the empty window colour.
        EXPECT_EQ(progress.At(r.Width() / 4, r.Height() / 2), kAccent) << "half done: the first half is filled";
        EXPECT_EQ(progress.At(r.Width() * 3 / 4, r.Height() / 2), globalData.clrWindow);
        // SetPos(100) fills the whole bar. The first snapshot is destroyed at the end of the
        // block, and a new one is taken after it.
        m_dialog.m_progress.SetPos(100);
    }
    Printed full(&m_dialog.m_progress);
    EXPECT_EQ(full.At(full.Rect().Width() * 3 / 4, full.Rect().Height() / 2), kAccent);
}

TEST_F(ControlTest, DisabledSliderThumbIsGrey)
{
    m_dialog.m_slider.EnableWindow(FALSE);
    Printed slider(&m_dialog.m_slider);
    CRect thumb;
    m_dialog.m_slider.GetThumbRect(&thumb);
    // A disabled slider paints its thumb in the bar shadow colour instead of the accent.
    EXPECT_EQ(slider.At(thumb.CenterPoint().x, thumb.CenterPoint().y), globalData.clrBarShadow);
}

TEST_F(ControlTest, DefaultButtonFramedWithTheAccent)
{
    Printed ok(m_dialog.GetDlgItem(IDOK));
    // Column 0 at mid-height is the frame. The default button uses the accent there, and other
    // buttons use the bar shadow.
    EXPECT_EQ(ok.At(0, ok.Rect().Height() / 2), kAccent);
    Printed other(m_dialog.GetDlgItem(IDC_BUTTON));
    EXPECT_EQ(other.At(0, other.Rect().Height() / 2), globalData.clrBarShadow);
    EXPECT_EQ(other.At(4, 4), skinui::Lighter(globalData.clrBarFace, 0.35)) << "the face";
}

TEST_F(ControlTest, ButtonSizeToContentFitsItsText)
{
    auto* button = static_cast<CBCGPButton*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(IDC_BUTTON)->GetSafeHwnd()));
    button->SetWindowText(L"A much longer caption than before");
    // SizeToContent resizes the window and returns the new size. That size must be wider than the
    // bare text extent in the button's font, to leave room for margins.
    const CSize size = button->SizeToContent();
    CRect rect;
    button->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), size);
    CClientDC dc(button);
    dc.SelectObject(button->GetFont());
    EXPECT_GT(size.cx, dc.GetTextExtent(CString(L"A much longer caption than before")).cx);
}

// Narrower than its words on one line but high enough for two, a button shows them on two lines;
// as wide as the line, on one.
TEST_F(ControlTest, ButtonWordsGoOnTwoLinesWhereOneIsTooNarrow)
{
    auto* button = static_cast<CBCGPButton*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(IDC_BUTTON)->GetSafeHwnd()));
    const CString text = L"Red eye correction";
    button->SetWindowText(text);
    CClientDC dc(button);
    CFont* old = dc.SelectObject(button->GetFont());
    // Measures the caption as one line in the button's own font. The old font goes back before the
    // DC is released.
    const CSize line = dc.GetTextExtent(text);
    dc.SelectObject(old);
    // The lines of text the button shows: runs of rows with ink between its borders.
    auto lines = [&](int width) {
        // A height of three text lines leaves room for two wrapped lines plus margins, so only the
        // width changes between calls.
        button->SetWindowPos(nullptr, 0, 0, width, line.cy * 3, SWP_NOMOVE | SWP_NOZORDER);
        Printed printed(button);
        // The colour at (4, 4) is taken as the face. Scanning stays 4 pixels inside every edge, so
        // the frame never counts as ink.
        const COLORREF face = printed.At(4, 4);
        int runs = 0;
        bool inked = false;
        for (int y = 4; y < printed.Rect().Height() - 4; ++y) {
            bool ink = false;
            for (int x = 4; x < printed.Rect().Width() - 4 && !ink; ++x)
                ink = printed.At(x, y) != face;
            // A run is counted where an inked row follows a blank one. For example, rows 10–20
            // inked, 21–24 blank and 25–35 inked give runs == 2.
            runs += ink && !inked;
            inked = ink;
        }
        return runs;
    };
    // At 24 pixels wider than the line the words fit on one line. At three quarters of the line's
    // width they must wrap to two.
    EXPECT_EQ(1, lines(line.cx + 24));
    EXPECT_EQ(2, lines(line.cx * 3 / 4));
}

TEST_F(ControlTest, LayoutMovesAnchoredControls)
{
    m_dialog.EnableLayout();
    CBCGPStaticLayout* layout = m_dialog.GetLayout();
    ASSERT_TRUE(layout);
    // IDOK keeps its size and follows the right and bottom edges. IDC_LIST stays in place and
    // grows with them.
    layout->AddAnchor(IDOK, CBCGPStaticLayout::e_MoveTypeBoth, CBCGPStaticLayout::e_SizeTypeNone);
    layout->AddAnchor(IDC_LIST, CBCGPStaticLayout::e_MoveTypeNone, CBCGPStaticLayout::e_SizeTypeBoth);
    auto rectOf = [&](int id) {
        CRect r;
        m_dialog.GetDlgItem(id)->GetWindowRect(&r);
        m_dialog.ScreenToClient(&r);
        return r;
    };
    // The rects are taken in dialog client coordinates before the resize. Growing the window by
    // 40×30 should move IDOK by (40, 30), and a list at (10, 10, 110, 60) should become (10, 10,
    // 150, 90).
    const CRect ok = rectOf(IDOK), list = rectOf(IDC_LIST);
    CRect window;
    m_dialog.GetWindowRect(&window);
    m_dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    CRect moved = ok;
    moved.OffsetRect(40, 30);
    EXPECT_EQ(rectOf(IDOK), moved);
    EXPECT_EQ(rectOf(IDC_LIST), CRect(list.left, list.top, list.right + 40, list.bottom + 30));
}

TEST_F(ControlTest, FontComboListsAndSelectsFonts)
{
    ASSERT_TRUE(m_dialog.m_font.Setup());
    ASSERT_GT(m_dialog.m_font.GetCount(), 0);
    CString first;
    m_dialog.m_font.GetLBText(0, first);
    // Names that start with '@' are the vertical-writing variants Windows lists, and the first
    // entry is expected not to be one.
    EXPECT_NE(first[0], L'@');
    CString last;
    m_dialog.m_font.GetLBText(m_dialog.m_font.GetCount() - 1, last);
    ASSERT_TRUE(m_dialog.m_font.SelectFont(last));
    ASSERT_TRUE(m_dialog.m_font.GetSelFont());
    EXPECT_EQ(m_dialog.m_font.GetSelFont()->m_strName, last);
    // A name that is not listed cannot be selected, and SelectFont returns FALSE.
    EXPECT_FALSE(m_dialog.m_font.SelectFont(L"No Such Font Anywhere"));
}

TEST_F(ControlTest, ListSortsByColumnAndHeaderClick)
{
    CBCGPListCtrl& list = m_dialog.m_list;
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
    const wchar_t* names[] = {L"beta", L"Alpha", L"gamma"};
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, names[i]);
    list.Sort(0, TRUE);
    // The expected ascending order is Alpha, beta, gamma.
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"Alpha"));
    EXPECT_EQ(list.GetItemText(2, 0), CString(L"gamma"));

    NMLISTVIEW click = {};
    click.hdr.hwndFrom = list.GetSafeHwnd();
    click.hdr.idFrom = IDC_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 0;
    // The header click is simulated as LVN_COLUMNCLICK sent to the dialog with the list as its
    // sender. Clicking the column already sorted ascending turns it to descending, which puts
    // gamma first.
    m_dialog.SendMessage(WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_FALSE(list.IsAscending());
    EXPECT_EQ(list.GetItemText(0, 0), CString(L"gamma"));
}

TEST_F(ControlTest, TreeAndListTakeTheSkinsColours)
{
    auto* tree = static_cast<CBCGPTreeCtrl*>(CWnd::FromHandlePermanent(m_dialog.GetDlgItem(IDC_TREE)->GetSafeHwnd()));
    // The look changes after the dialog has opened, and the tree and list must pick up the new
    // window colours from globalData.
    CBCGPVisualManager::SetDefaultManager(RUNTIME_CLASS(CBCGPVisualManager2003));
    EXPECT_EQ(static_cast<COLORREF>(tree->SendMessage(TVM_GETBKCOLOR)), globalData.clrWindow);
    EXPECT_EQ(static_cast<COLORREF>(tree->SendMessage(TVM_GETTEXTCOLOR)), globalData.clrWindowText);
    EXPECT_EQ(static_cast<COLORREF>(m_dialog.m_list.SendMessage(LVM_GETTEXTCOLOR)), globalData.clrWindowText);
}

} // namespace
