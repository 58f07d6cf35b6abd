// CDialogBarEffect: the value rows, the brush and select buttons, and the adjustments on the
// studio's background.
#include "DialogBarEffect.h"
#include <algorithm>
#include <iterator>
#include <vector>
#include "DlgControls.h"
#include "EditTool.h"
#include "EffectStudioIds.h"
#include "FrameView.h"
#include "KQPPopupWindow.h"
#include "MainFrameEffect.h"
#include "MessageBox.h"
#include "ModeApp.h"
#include "StudioRules.h"
#include "ZVDialogBar.h"
#include "ZVUILibApp.h"

namespace {

// One value row: the ids of its label, number box, spin and slider, the English label (translated
// when shown) and the range that every control of the row and SetRowValue keep to.
struct RowDef {
    UINT label, edit, spin, slider;
    const wchar_t* text;
    int min, max;
};
// Indexed by Row. The first four rows are the picture adjustments, with 0 meaning no change; the
// last two are brush sizes. SetRowValue treats every row before PenSize as an adjustment, so this
// order must follow the enum.
const RowDef kRows[CDialogBarEffect::RowCount] = {
    {IDC_BRIGHTNESS_LABEL, IDC_BRIGHTNESS_EDIT, IDC_BRIGHTNESS_SPIN, IDC_BRIGHTNESS_SLIDER, L"Brightness", -100, 100},
    {IDC_CONTRAST_LABEL, IDC_CONTRAST_EDIT, IDC_CONTRAST_SPIN, IDC_CONTRAST_SLIDER, L"Contrast", -100, 100},
    {IDC_SATURATION_LABEL, IDC_SATURATION_EDIT, IDC_SATURATION_SPIN, IDC_SATURATION_SLIDER, L"Saturation", -100, 100},
    {IDC_HUE_LABEL, IDC_HUE_EDIT, IDC_HUE_SPIN, IDC_HUE_SLIDER, L"Hue", -100, 100},
    {IDC_PEN_LABEL, IDC_PEN_EDIT, IDC_PEN_SPIN, IDC_PEN_SLIDER, L"Pen size", 1, 999},
    {IDC_MOSAIC_LABEL, IDC_MOSAIC_EDIT, IDC_MOSAIC_SPIN, IDC_MOSAIC_SLIDER, L"Mosaic size", 1, 100},
};

// Brush and Select buttons stay pushed to show the current tool (see PushOnly); Reset and
// ClearFrame are one-off actions.
enum class ButtonKind { Brush, Select, Reset, ClearFrame };
// tool is the number ToolOfNumber turns into the view's tool. The Reset and ClearFrame rows carry
// 0 and never use it.
struct ButtonDef {
    UINT id;
    const wchar_t* text;   // shown on a text button, the tool tip of a picture button
    UINT image;
    ButtonKind kind;
    int tool;
};
// m_buttons follows this order index for index. The eight non-Select buttons come first and are
// laid out in pairs by AnchorControls; the eight Select buttons fill its row of eight.
const ButtonDef kButtons[] = {
    {IDC_BRUSH_ORIGINAL, L"Original", IDB_BRUSH_ORIGINAL, ButtonKind::Brush, 33},
    {IDC_BRUSH_MOSAIC, L"Mosaic", IDB_BRUSH_MOSAIC, ButtonKind::Brush, 31},
    {IDC_BRUSH_GREY, L"Gray scale", IDB_BRUSH_GREY, ButtonKind::Brush, 32},
    {IDC_BRUSH_BLUR, L"Blur", IDB_BRUSH_BLUR, ButtonKind::Brush, 34},
    {IDC_BRUSH_REPAIR, L"Repair", IDB_BRUSH_REPAIR, ButtonKind::Brush, 26},
    {IDC_BRUSH_RED_EYE, L"Red eye correction", IDB_BRUSH_RED_EYE, ButtonKind::Brush, 23},
    {IDC_RESET_IMAGE, L"Reset image", IDB_RESET_IMAGE, ButtonKind::Reset, 0},
    {IDC_CLEAR_FRAME, L"Clear frame", IDB_CLEAR_FRAME, ButtonKind::ClearFrame, 0},
    {IDC_SELECT_POINTER, L"Pointer", IDB_SELECT_POINTER, ButtonKind::Select, 3},
    {IDC_SELECT_RECT, L"Rectangle", IDB_SELECT_RECT, ButtonKind::Select, 4},
    {IDC_SELECT_ROUND, L"Round rectangle", IDB_SELECT_ROUND, ButtonKind::Select, 9},
    {IDC_SELECT_CIRCLE, L"Circle", IDB_SELECT_CIRCLE, ButtonKind::Select, 8},
    {IDC_SELECT_HEART, L"Heart", IDB_SELECT_HEART, ButtonKind::Select, 10},
    {IDC_SELECT_POLYGON, L"Polygon", IDB_SELECT_POLYGON, ButtonKind::Select, 6},
    {IDC_SELECT_LASSO, L"Lasso", IDB_SELECT_LASSO, ButtonKind::Select, 5},
    {IDC_SELECT_WAND, L"Magic wand", IDB_SELECT_WAND, ButtonKind::Select, 12},
};
static_assert(std::size(kButtons) == 16, "one flat button each");

// Every button except the selection tools shows its label as text. A selection tool shows only its
// picture and has its label as its tool tip.
bool IsTextButton(const ButtonDef& b)
{
    return b.kind != ButtonKind::Select;
}

// Returns -1 for an id not in the table. This lets OnCommand pass other commands on and makes
// IsPushed and ClickButton do nothing.
int IndexOfButton(UINT id)
{
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// English text, translated each time Guard shows it.
const wchar_t kNoPicture[] = L"Please add a picture file to be processed";

} // namespace

IMPLEMENT_DYNAMIC(CDialogBarEffect, CKQDialogBar)

BEGIN_MESSAGE_MAP(CDialogBarEffect, CKQDialogBar)
    ON_MESSAGE(WM_KQ_VALUE_SETTLED, OnValueSettled)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_BRIGHTNESS_SLIDER, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_CONTRAST_SLIDER, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SATURATION_SLIDER, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_HUE_SLIDER, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_PEN_SLIDER, OnSliderReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_MOSAIC_SLIDER, OnSliderReleased)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// While a button's tip keeps quiet, the bar looks this often whether the pointer has left it.
const UINT_PTR kQuietTipTimer = 0x7151;
} // namespace

CDialogBarEffect::CDialogBarEffect()
{
    // The layout lets AnchorControls tie the controls to the bar's width.
    EnableLayout(TRUE);
}

CDialogBarEffect::~CDialogBarEffect() = default;

void CDialogBarEffect::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CZVDialogBar::UpdateBarControls(*this, pTarget);
    // The adjustments and "Reset image" act on the picture: until one is there (none yet, one
    // still loading, one that failed to load) they are drawn off.
    const bool picture = HasPicture();
    // Reset image plus the edit, spin and slider of the four adjustment rows, 13 controls in all.
    // The brush rows and tool buttons are left to their own handlers.
    std::vector<UINT> ids = {IDC_RESET_IMAGE};
    for (Row row : {Brightness, Contrast, Saturation, Hue})
        ids.insert(ids.end(), {kRows[row].edit, kRows[row].spin, kRows[row].slider});
    // This runs on every idle update, so a control is touched only when its enabled state differs
    // from whether a picture is there.
    for (UINT id : ids)
        if (CWnd* control = GetDlgItem(id); control && (control->IsWindowEnabled() != FALSE) != picture)
            control->EnableWindow(picture);
}

CFrameView* CDialogBarEffect::View() const
{
    // Null until the studio is set and its view window exists, so callers check the result before
    // touching the view.
    return m_studio && m_studio->view.m_hWnd ? &m_studio->view : nullptr;
}

bool CDialogBarEffect::HasPicture() const
{
    return m_studio && m_studio->HasPicture();
}

// Returns true when a picture is there. Otherwise the no-picture note appears at the given point,
// or at the pointer when none is given, through showNote if it is set; false tells the caller to
// stop.
bool CDialogBarEffect::Guard(const CPoint* at)
{
    if (HasPicture())
        return true;
    CPoint place;
    if (at)
        place = *at;
    else
        ::GetCursorPos(&place);
    const wchar_t* text = TranslateString(kNoPicture);
    if (showNote) {
        showNote(text, place);
    } else {
        IModeApp* app = GetModeApp();
        PopupNotifyWnd(text, 2, app ? app->AppIcon() : nullptr, &place);
    }
    return false;
}

bool CDialogBarEffect::GuardButton(UINT id)
{
    CRect r;
    if (CWnd* button = GetDlgItem(id))
        button->GetWindowRect(&r);
    // The note hangs from the button's bottom-left corner.
    const CPoint corner(r.left, r.bottom);
    // The button's tool tip is silenced so it does not show over the note; OnTimer lets it speak
    // again once the pointer leaves the button.
    if (!HasPicture())
        QuietTipOf(id);
    return Guard(&corner);
}

void CDialogBarEffect::QuietTipOf(UINT id)
{
    // Finds the button by id; an id whose button has no tip window does nothing.
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        CToolTipCtrl& tip = m_buttons[i].GetToolTipCtrl();
        if (kButtons[i].id != id || !tip.m_hWnd)
            continue;
        tip.SendMessage(TTM_POP);
        tip.Activate(FALSE);
        // Only one tip is quiet at a time: a later call replaces the index and restarts the 100 ms
        // timer.
        m_quietTip = static_cast<int>(i);
        SetTimer(kQuietTipTimer, 100, nullptr);
        return;
    }
}

void CDialogBarEffect::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kQuietTipTimer) {
        CKQDialogBar::OnTimer(nIDEvent);
        return;
    }
    CPoint at;
    ::GetCursorPos(&at);
    CRect r;
    // While the pointer stays on the button, the timer keeps running and the tip stays off. Once
    // the pointer has left, the tip is turned back on and the timer stops. If there is no quiet
    // tip, or its button is gone, the timer simply stops.
    if (m_quietTip >= 0 && m_buttons[m_quietTip].m_hWnd) {
        m_buttons[m_quietTip].GetWindowRect(&r);
        if (r.PtInRect(at))
            return;
        if (CToolTipCtrl& tip = m_buttons[m_quietTip].GetToolTipCtrl(); tip.m_hWnd)
            tip.Activate(TRUE);
    }
    m_quietTip = -1;
    KillTimer(kQuietTipTimer);
}

BOOL CDialogBarEffect::OnInitDialog()
{
    CKQDialogBar::OnInitDialog();
    // Setting positions and texts below sends scroll and edit notifications. With m_quiet set, the
    // handlers ignore them instead of applying the starting values as changes.
    m_quiet = true;
    for (int row = 0; row < RowCount; ++row) {
        const RowDef& def = kRows[row];
        m_edits[row].SubclassDlgItem(def.edit, this);
        m_spins[row].SubclassDlgItem(def.spin, this);
        m_sliders[row].SubclassDlgItem(def.slider, this);
        // The edit, spin and slider of a row share its range, so none of them can produce a value
        // SetRowValue would have to clamp.
        m_edits[row].SetMinMax(def.min, def.max);
        m_edits[row].m_bNotifyParent = TRUE;
        m_spins[row].SetBuddy(&m_edits[row]);
        m_spins[row].SetRange32(def.min, def.max);
        m_sliders[row].SetRangeMin(def.min);
        m_sliders[row].SetRangeMax(def.max, TRUE);
        m_sliders[row].SetPos(m_values[row]);
        m_spins[row].SetPos32(m_values[row]);
        m_edits[row].SetWindowText(m_edits[row].FormatValue(m_values[row]));
        // SetSel(-1, 0) leaves no text selected in the box.
        m_edits[row].SetSel(-1, 0);
    }
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        m_buttons[i].SubclassDlgItem(kButtons[i].id, this);
        SetBmpBTStyle(m_buttons[i], kButtons[i].image);
    }
    m_quiet = false;
    AnchorControls();
    // The members take their controls first; the skin then takes the rest.
    EnableVisualManagerStyle(TRUE);
    UpdateTexts();
    ApplySkin();
    // Clear frame stays off until TakeFramedPicture keeps a picture from before a frame.
    if (CWnd* clear = GetDlgItem(IDC_CLEAR_FRAME))
        clear->EnableWindow(FALSE);
    // The brush rows appear only with a brush that uses them, and the pointer is the starting
    // tool.
    ShowRow(PenSize, false);
    ShowRow(MosaicSize, false);
    PushOnly(IDC_SELECT_POINTER);
    ClearViewSelection();
    return TRUE;
}

void CDialogBarEffect::AnchorControls()
{
    // The controls follow the bar's width, narrower or wider than the template: the labels and
    // sliders stretch, the number boxes keep to the right edge, the text buttons share the width
    // in two columns and the selection tools in a row of eight.
    CBCGPStaticLayout* layout = GetLayout();
    if (!layout)
        return;
    using L = CBCGPStaticLayout;
    for (const RowDef& def : kRows) {
        layout->AddAnchor(def.label, L::e_MoveTypeNone, L::e_SizeTypeHorz);
        layout->AddAnchor(def.slider, L::e_MoveTypeNone, L::e_SizeTypeHorz);
        layout->AddAnchor(def.edit, L::e_MoveTypeHorz, L::e_SizeTypeNone);
        layout->AddAnchor(def.spin, L::e_MoveTypeHorz, L::e_SizeTypeNone);
    }
    for (UINT label : {IDC_SELECT_LABEL, IDC_BRUSH_LABEL})
        layout->AddAnchor(label, L::e_MoveTypeNone, L::e_SizeTypeHorz);
    int column = 0, tool = 0;
    for (const ButtonDef& b : kButtons) {
        if (IsTextButton(b)) {
            // Text buttons alternate between a left column, moved by 0, and a right column, moved
            // by 50 percent of the width change; each grows by half of it. In table order:
            // Original left, Mosaic right, Gray scale left, and so on.
            layout->AddAnchor(b.id, L::e_MoveTypeHorz, L::e_SizeTypeHorz, CPoint(50 * column, 0), CPoint(50, 0));
            column = 1 - column;
        } else {
            // Selection tool n moves by 100 x n / 8 percent of the width change and grows by 12
            // percent, using integer division. The fourth tool (n = 3) moves by 37.
            layout->AddAnchor(b.id, L::e_MoveTypeHorz, L::e_SizeTypeHorz, CPoint(100 * tool / 8, 0), CPoint(100 / 8, 0));
            ++tool;
        }
    }
}

BOOL CDialogBarEffect::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The scroll helper sees each message first; a message it takes is answered with 0 and never
    // reaches the bar.
    if (m_scroll.OnMessage(message, wParam, lParam)) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    const BOOL done = CKQDialogBar::OnWndMsg(message, wParam, lParam, pResult);
    // The controls are arranged again for the new size only after the bar itself has handled the
    // size change.
    if (message == WM_SIZE)
        m_scroll.Arrange();
    return done;
}

void CDialogBarEffect::UpdateTexts()
{
    // Before the window exists there are no controls to set; OnInitDialog calls this once they
    // exist.
    if (!m_hWnd)
        return;
    for (const RowDef& def : kRows)
        SetDlgItemText(def.label, TranslateString(def.text));
    SetDlgItemText(IDC_BRUSH_LABEL, TranslateString(L"Brush Tools"));
    SetDlgItemText(IDC_SELECT_LABEL, TranslateString(L"Select tools"));
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const wchar_t* text = TranslateString(kButtons[i].text);
        m_buttons[i].SetTooltip(text);
        if (IsTextButton(kButtons[i]))
            m_buttons[i].SetWindowText(text);
    }
    SetWindowText(TranslateString(L"Main"));
}

void CDialogBarEffect::ApplySkin()
{
    // Only the text buttons take the bar's face colour; the selection tools' faces are left as
    // they are.
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (IsTextButton(kButtons[i]) && m_buttons[i].m_hWnd)
            m_buttons[i].SetFaceColor(globalData.clrBarFace);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDialogBarEffect::ShowRow(Row row, bool show)
{
    const RowDef& def = kRows[row];
    for (UINT id : {def.label, def.edit, def.spin, def.slider})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // Showing or hiding a row changes what the scroll helper lays out, so it arranges the controls
    // again.
    m_scroll.Arrange();
}

void CDialogBarEffect::ShowValue(Row row)
{
    if (!m_edits[row].m_hWnd)
        return;
    // The caller's quiet flag is saved and put back, so a call made during OnInitDialog leaves it
    // set. Meanwhile, the position changes below do not come back as value changes.
    const bool quiet = m_quiet;
    m_quiet = true;
    const int value = m_values[row];
    // Controls already at the value are left alone. The box is rewritten, with its selection
    // cleared, only when its text differs from the plain number.
    if (m_sliders[row].GetPos() != value)
        m_sliders[row].SetPos(value);
    if (m_spins[row].GetPos32() != value)
        m_spins[row].SetPos32(value);
    CString text;
    text.Format(L"%d", value);
    CString shown;
    m_edits[row].GetWindowText(shown);
    if (shown != text) {
        m_edits[row].SetWindowText(text);
        m_edits[row].SetSel(-1, 0);
    }
    m_quiet = quiet;
}

bool CDialogBarEffect::SetRowValue(Row row, int value)
{
    // Out-of-range input is pulled to the row's bounds first: a pen size of 1500 becomes 999, and
    // a brightness of -130 becomes -100.
    value = std::clamp(value, kRows[row].min, kRows[row].max);
    const bool adjustment = row < PenSize;
    // An adjustment without a picture is refused: the controls go back to the stored value and the
    // note appears. The pen and mosaic rows need no picture.
    if (adjustment && !Guard()) {
        ShowValue(row);
        return false;
    }
    // The same value only re-shows the controls and applies nothing; for example, 050 in the box
    // is rewritten as 50.
    if (value == m_values[row]) {
        ShowValue(row);
        return true;
    }
    m_values[row] = value;
    ShowValue(row);
    // Adjustments are worked out again from the base copy, while the size rows only reset the
    // view's brush.
    if (adjustment)
        ApplyAdjustments();
    else
        ApplyBrushSettings();
    return true;
}

LRESULT CDialogBarEffect::OnValueSettled(WPARAM, LPARAM)
{
    // The edit that settled does not say so: each row whose text is a new number takes it.
    for (int row = 0; row < RowCount; ++row) {
        CString text;
        m_edits[row].GetWindowText(text);
        text.Trim();
        // Text still being typed, either empty or a lone minus sign, is left for later.
        if (text.IsEmpty() || text == L"-")
            continue;
        // _wtoi reads the leading digits: "12a" gives 12, and text without digits gives 0.
        const int value = _wtoi(text);
        // A row is taken when its number changed, or when its text is not the edit's own form of
        // that number, so that the box is rewritten.
        if (value != m_values[row] || text != m_edits[row].FormatValue(value))
            SetRowValue(static_cast<Row>(row), value);
    }
    return 0;
}

void CDialogBarEffect::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // The end of a move, by mouse or keys, is one change; the drag on its way is none.
    if (m_quiet || nSBCode != TB_ENDTRACK || !pScrollBar)
        return;
    // The slider that moved is found among the rows by its window handle.
    for (int row = 0; row < RowCount; ++row)
        if (pScrollBar->m_hWnd == m_sliders[row].m_hWnd)
            SetRowValue(static_cast<Row>(row), m_sliders[row].GetPos());
}

// A released slider settles its row too. When the end-track message has already taken the same
// position, SetRowValue finds no new value to apply.
void CDialogBarEffect::OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    for (int row = 0; row < RowCount; ++row)
        if (kRows[row].slider == pNMHDR->idFrom && !m_quiet)
            SetRowValue(static_cast<Row>(row), m_sliders[row].GetPos());
}

void CDialogBarEffect::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    // A spin reports its new position with SB_THUMBPOSITION, and other codes are skipped. GetPos32
    // reads the full range the spin was given.
    if (m_quiet || nSBCode != SB_THUMBPOSITION || !pScrollBar)
        return;
    for (int row = 0; row < RowCount; ++row)
        if (pScrollBar->m_hWnd == m_spins[row].m_hWnd)
            SetRowValue(static_cast<Row>(row), m_spins[row].GetPos32());
}

BOOL CDialogBarEffect::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Only clicks on the table's buttons are taken here; every other command goes to the base bar.
    if (HIWORD(wParam) == BN_CLICKED && IndexOfButton(id) >= 0) {
        ClickButton(id);
        return TRUE;
    }
    return CKQDialogBar::OnCommand(wParam, lParam);
}

void CDialogBarEffect::ClickButton(UINT id)
{
    const int index = IndexOfButton(id);
    if (index < 0)
        return;
    const ButtonDef& b = kButtons[index];
    // Each kind has its own handler, and each handler checks for a picture before acting.
    switch (b.kind) {
    case ButtonKind::Brush: OnBrush(b.id, b.tool); break;
    case ButtonKind::Select: OnSelectTool(b.id, b.tool); break;
    case ButtonKind::Reset: OnResetImage(); break;
    case ButtonKind::ClearFrame: OnClearFrame(); break;
    }
}

bool CDialogBarEffect::IsPushed(UINT id) const
{
    const int index = IndexOfButton(id);
    // Returns false for an id outside the table.
    return index >= 0 && m_buttons[index].IsPush();
}

void CDialogBarEffect::PushOnly(UINT id)
{
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonDef& b = kButtons[i];
        // Only brush and selection buttons are pushed or released. Pushing one releases every
        // other, and the id of any other button, or one not in the table, releases them all.
        if ((b.kind == ButtonKind::Brush || b.kind == ButtonKind::Select) && m_buttons[i].m_hWnd)
            m_buttons[i].SetPush(b.id == id);
    }
}

void CDialogBarEffect::ClearViewSelection()
{
    CFrameView* view = View();
    if (!view)
        return;
    // The view's selection is removed and its tracker rectangle emptied, then the view is redrawn
    // without erasing.
    view->ClearSelection();
    view->selectionTracker.m_rect.SetRectEmpty();
    view->Invalidate(FALSE);
}

void CDialogBarEffect::ResetBar()
{
    // The adjustment rows go to 0 on screen and in m_values, but nothing is reapplied here.
    for (Row row : {Brightness, Hue, Contrast, Saturation}) {
        m_values[row] = 0;
        ShowValue(row);
    }
    // A picture taken anew (opened, reset, handed in or back) has no frame of the studio's to
    // clear: the copy from before the last frame belongs to the picture it replaced.
    ForgetUnframed();
    // The pointer is pushed and the brush rows are hidden; the pen and mosaic values themselves
    // are kept.
    PushOnly(IDC_SELECT_POINTER);
    ClearViewSelection();
    ShowRow(PenSize, false);
    ShowRow(MosaicSize, false);
}

void CDialogBarEffect::ResetToolButtons()
{
    // Only brush buttons are released; a pushed selection tool stays pushed.
    for (size_t i = 0; i < std::size(kButtons); ++i)
        if (kButtons[i].kind == ButtonKind::Brush && m_buttons[i].m_hWnd)
            m_buttons[i].SetPush(FALSE);
    ShowRow(PenSize, false);
    ShowRow(MosaicSize, false);
}

void CDialogBarEffect::RetakeBaseCopy()
{
    CFrameView* view = View();
    if (!view)
        return;
    // The rows go to 0 together with the new copy, so that the next change starts from that copy
    // alone.
    view->TakeBaseCopy();
    for (Row row : {Brightness, Contrast, Saturation, Hue}) {
        m_values[row] = 0;
        ShowValue(row);
    }
    // A new base copy has the frame, or no longer the picture it framed: nothing to clear.
    ForgetUnframed();
}

void CDialogBarEffect::ForgetUnframed()
{
    // The kept copy and the button's state are cleared together, so Clear frame never offers a
    // copy that is gone.
    if (CFrameView* view = View())
        view->unframedCopy.Destroy();
    if (CWnd* clear = m_hWnd ? GetDlgItem(IDC_CLEAR_FRAME) : nullptr)
        clear->EnableWindow(FALSE);
}

void CDialogBarEffect::TakeFramedPicture(CZVImage&& unframed)
{
    CFrameView* view = View();
    CLayerInfo* background = view ? view->doc.layers.GetLayer(0) : nullptr;
    if (!background)
        return;
    // RetakeBaseCopy must come first because it calls ForgetUnframed; taking the unframed copy
    // before it would have that copy destroyed at once.
    RetakeBaseCopy();
    // The rows start again from the framed picture, so that later changes keep the frame.
    view->baseCopy = background->displayed;
    // The caller's picture is moved in, and the button is on only when it holds a valid picture.
    view->unframedCopy.Transfer(unframed);
    if (CWnd* clear = m_hWnd ? GetDlgItem(IDC_CLEAR_FRAME) : nullptr)
        clear->EnableWindow(view->unframedCopy.IsValid());
}

void CDialogBarEffect::ApplyAdjustments()
{
    CFrameView* view = View();
    CLayerInfo* background = view ? view->doc.layers.GetLayer(0) : nullptr;
    // Without a base copy there is nothing to start from, and the picture stays as it is.
    if (!background || !view->baseCopy.IsValid())
        return;
    // The working picture keeps its pixels between changes: the copy then reuses them instead of
    // taking fresh memory for every change of a large picture.
    CZVImage& work = m_work;
    // Every change starts again from the base copy with all four rows applied, so changes never
    // pile up: brightness 20 and then 30 gives the base at 30, not at 50.
    if (!work.Copy(view->baseCopy))
        return;
    // A selection on the background keeps the adjustments inside it.
    if (background->displayed.SelectionIsValid())
        work.SelectionCopy(background->displayed);
    const int brightness = m_values[Brightness], contrast = m_values[Contrast];
    const int hue = m_values[Hue], saturation = m_values[Saturation];
    // Rows at 0 skip their effect; brightness and contrast are applied before hue and saturation.
    if (brightness || contrast)
        work.EffectBrightnessContrast(brightness, contrast);
    if (hue || saturation)
        work.EffectHueSaturation(hue, saturation);
    {
        // The lock is held only while the pictures change hands and the layer's copies are
        // updated.
        CDocumentLockScope hold(view->doc.lock);
        CZVImage replaced;
        // Three moves swap the new picture in and leave the old pixels in m_work, where the next
        // Copy reuses them.
        replaced.Transfer(background->displayed);
        background->displayed.Transfer(work);
        work.Transfer(replaced);
        // The layer's own picture is what it shows: the brushes start from it.
        if (view->doc.keepSource)
            background->source.Copy(background->displayed);
        else
            background->ClearSourceImage();
        background->ClearZoomedCopy();
    }
    // The change is recorded unless history is off or the background is locked.
    if (view->doc.historyOn && !background->locked)
        view->doc.history.AddHistory(background, HISTORY_MODIFY);
    view->modified = 1;
    if (view->brushType != 17)
        view->brushStale = 1;
    view->RequestRedraw();
}

void CDialogBarEffect::ApplyBrushSettings()
{
    CFrameView* view = View();
    StudioBrush brush;
    // Nothing happens without a view, or when StudioBrushOf maps the current tool to no studio
    // brush.
    if (!view || !StudioBrushOf(ToolNumber(view->CurrentTool()), m_values[MosaicSize], brush))
        return;
    const int pen = m_values[PenSize];
    // The stamp step is a quarter of the pen size with integer division: a pen of 50 steps by 12.
    view->SetBrushOptions(brush.kind, pen, 0, 255, TRUE, pen / 4, 0);
    view->PrepareBrushSource(brush.mosaic);
}

void CDialogBarEffect::OnBrush(UINT id, int tool)
{
    if (!GuardButton(id))
        return;
    CFrameView* view = View();
    PushOnly(id);
    ClearViewSelection();
    // Brushes act on the background, so it is made the current layer whatever was selected before.
    view->doc.layers.currentId = 0;
    view->doc.layers.currentType = LAYER_BACKGROUND;
    view->SetTool(ToolOfNumber(tool));
    const CZVImage& base = view->baseCopy;
    // Default sizes come from the base copy's size when there is one, and otherwise from the
    // document's.
    const int width = base.IsValid() ? static_cast<int>(base.GetWidth()) : view->doc.docWidth;
    const int height = base.IsValid() ? static_cast<int>(base.GetHeight()) : view->doc.docHeight;
    // Repair (26) uses its own fixed kind, size and step, shows no size rows and leaves m_values
    // unchanged.
    if (tool == 26) {
        view->SetBrushOptions(kRepairBrushKind, kRepairBrushSize, 0, 255, TRUE, kRepairBrushStep, 0);
        view->PrepareBrushImage();
        ShowRow(PenSize, false);
        ShowRow(MosaicSize, false);
        return;
    }
    // Red eye (23) starts at a pen size of 50, and other brushes at DefaultPenSize for the
    // picture's size. Only Mosaic (31) also resets its cell size.
    m_values[PenSize] = tool == 23 ? 50 : DefaultPenSize(width, height);
    if (tool == 31)
        m_values[MosaicSize] = DefaultMosaicSize(width, height);
    ShowValue(PenSize);
    ShowValue(MosaicSize);
    // The values are shown before ApplyBrushSettings reads them; the mosaic row is shown only for
    // Mosaic.
    ApplyBrushSettings();
    ShowRow(PenSize, true);
    ShowRow(MosaicSize, tool == 31);
}

void CDialogBarEffect::OnSelectTool(UINT id, int tool)
{
    if (!GuardButton(id))
        return;
    CFrameView* view = View();
    view->doc.layers.currentId = 0;
    view->doc.layers.currentType = LAYER_BACKGROUND;
    view->SetTool(ToolOfNumber(tool));
    view->SetToolCursor();
    // Choosing the pointer also resets the view's frame.
    if (tool == ToolNumber(EditTool::Pointer))
        view->frame.Reset();
    PushOnly(id);
    ShowRow(PenSize, false);
    ShowRow(MosaicSize, false);
    ClearViewSelection();
}

void CDialogBarEffect::OnResetImage()
{
    if (!GuardButton(IDC_RESET_IMAGE))
        return;
    // askReset, when set, gives the answer in place of the message box.
    const bool yes = askReset ? askReset()
                              : BCGPMessageBox(TranslateString(L"Are you want to reset image ?"), MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (!yes)
        return;
    // The bar is reset before the picture is opened again.
    ResetBar();
    CFrameView* view = View();
    const CStringW path = view ? view->sourcePath : CStringW();
    // Nothing to open again, or the file is gone: the rows at 0 must still tell the picture as
    // it is, so that the next row change starts from it.
    if (path.IsEmpty() || !m_studio->OpenPicture(path))
        RetakeBaseCopy();
}

void CDialogBarEffect::OnClearFrame()
{
    if (!GuardButton(IDC_CLEAR_FRAME))
        return;
    // The button goes off at once, whether or not there is a copy to restore.
    if (CWnd* clear = GetDlgItem(IDC_CLEAR_FRAME))
        clear->EnableWindow(FALSE);
    // The picture from before the frame is the base copy again; the rows set since stay on it.
    if (CFrameView* view = View(); view && view->unframedCopy.IsValid()) {
        view->baseCopy.Transfer(view->unframedCopy);
        view->unframedCopy.Destroy();
    }
    // The current rows are applied again to the restored copy. With no unframed copy, the picture
    // is worked out again from the base copy as it was.
    ApplyAdjustments();
}
