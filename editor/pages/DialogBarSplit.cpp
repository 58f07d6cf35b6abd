/*
 * Drives the splitter's settings bar, which has a split layout and a crop layout sharing one row
 * of controls and a pair of radio buttons. The grid counts come from the profile in the
 * constructor and are written back in OnDestroy. Typed counts and sizes are read through DDX;
 * ComputePieceSize turns the counts into a piece size held to the picture, and ApplySplit pushes
 * that size to the view. m_quiet surrounds every write the bar makes to its own boxes, so their
 * change handlers do not re-read half-set values. OnValueSettled commits typing when a box
 * settles, and FitCaptions with CalcFixedLayout widens controls to their translated text and wraps
 * a row when the docked bar is too narrow.
 */
#include "DialogBarSplit.h"
#include <algorithm>
#include <iterator>
#include <vector>
#include "DlgEditorRatio.h"
#include "KQDataExchange.h"
#include "SplitBarIds.h"
#include "SplitView.h"
#include "ToolOptionTables.h"
#include "ZVUILibApp.h"

namespace {

// Profile section holding the "Rows" and "Columns" counts.
const wchar_t kSection[] = L"Split";

// Shown in split mode and hidden in crop mode; the two radio buttons are in neither list, so they
// stay visible in both modes.
const int kSplitControls[] = {IDC_SPLIT_ROWS_LABEL, IDC_SPLIT_ROWS, IDC_SPLIT_ROWS_SPIN, IDC_SPLIT_COLUMNS_LABEL,
                              IDC_SPLIT_COLUMNS, IDC_SPLIT_COLUMNS_SPIN, IDC_SPLIT_WIDTH_LABEL, IDC_SPLIT_PIECE_WIDTH,
                              IDC_SPLIT_HEIGHT_LABEL, IDC_SPLIT_PIECE_HEIGHT, IDC_SPLIT_GRID2, IDC_SPLIT_GRID3,
                              IDC_SPLIT_GRID4, IDC_SPLIT_TO_COMBINE};
// The crop layout's controls, shown and hidden opposite to kSplitControls.
const int kCropControls[] = {IDC_SPLIT_RATIO_LABEL, IDC_SPLIT_RATIO, IDC_CROP_WIDTH_LABEL, IDC_CROP_WIDTH,
                             IDC_CROP_HEIGHT_LABEL, IDC_CROP_HEIGHT, IDC_SPLIT_CROP, IDC_SPLIT_RESET};

struct Caption {
    int id;
    const wchar_t* text;
};
// Each layout's row, left to right.
const int kSplitRow[] = {IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_SPLIT_ROWS_LABEL, IDC_SPLIT_ROWS, IDC_SPLIT_ROWS_SPIN,
                         IDC_SPLIT_COLUMNS_LABEL, IDC_SPLIT_COLUMNS, IDC_SPLIT_COLUMNS_SPIN, IDC_SPLIT_WIDTH_LABEL,
                         IDC_SPLIT_PIECE_WIDTH, IDC_SPLIT_HEIGHT_LABEL, IDC_SPLIT_PIECE_HEIGHT, IDC_SPLIT_GRID2,
                         IDC_SPLIT_GRID3, IDC_SPLIT_GRID4, IDC_SPLIT_TO_COMBINE};
// Both rows begin with the two radio buttons; FitCaptions never wraps them or the first unit after
// them.
const int kCropRow[] = {IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_SPLIT_RATIO_LABEL, IDC_SPLIT_RATIO, IDC_CROP_WIDTH_LABEL,
                        IDC_CROP_WIDTH, IDC_CROP_HEIGHT_LABEL, IDC_CROP_HEIGHT, IDC_SPLIT_CROP, IDC_SPLIT_RESET};

struct ButtonPicture {
    int control;
    UINT picture;
};
// Each button gets the first 16×16 image of its bitmap in OnInitDialog.
const ButtonPicture kButtonPictures[] = {
    {IDC_SPLIT_GRID2, IDB_SPLIT_GRID2}, {IDC_SPLIT_GRID3, IDB_SPLIT_GRID3},         {IDC_SPLIT_GRID4, IDB_SPLIT_GRID4},
    {IDC_SPLIT_CROP, IDB_SPLIT_CROP},   {IDC_SPLIT_TO_COMBINE, IDB_SPLIT_TO_COMBINE}, {IDC_SPLIT_RESET, IDB_SPLIT_RESET},
};

// Translated again on each UpdateTexts; the quick-grid buttons get fixed "n×n" text instead.
const Caption kCaptions[] = {
    {IDC_SPLIT_GROUP, L"Export your pictures"}, {IDC_SPLIT_TO_COMBINE, L"Export to combine"},
    {IDC_SPLIT_WIDTH_LABEL, L"Width"},          {IDC_SPLIT_HEIGHT_LABEL, L"Height"},
    {IDC_SPLIT_RATIO_LABEL, L"Aspect Ratio"},   {IDC_SPLIT_ROWS_LABEL, L"Rows"},
    {IDC_SPLIT_COLUMNS_LABEL, L"Columns"},      {IDC_CROP_WIDTH_LABEL, L"Width"},
    {IDC_CROP_HEIGHT_LABEL, L"Height"},         {IDC_SPLIT_RADIO, L"Split"},
    {IDC_CROP_RADIO, L"Crop"},                  {IDC_SPLIT_RESET, L"Reset image"},
    {IDC_SPLIT_CROP, L"Crop"},
};

} // namespace

bool ISplitBarHost::AskReset()
{
    // Default for hosts that do not override it, and what m_defaultHost uses when no host is set.
    return BCGPMessageBox(TranslateString(L"Are you want to reset image ?"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool ISplitBarHost::AskRatio(unsigned& width, unsigned& height)
{
    // The width and height are written only when the dialog closes with OK.
    CDlgEditorRatio dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    width = dialog.m_width;
    height = dialog.m_height;
    return true;
}

IMPLEMENT_DYNAMIC(CDialogBarSplit, CZVDialogBar)

BEGIN_MESSAGE_MAP(CDialogBarSplit, CZVDialogBar)
    ON_BN_CLICKED(IDC_SPLIT_RADIO, OnSplitRadio)
    ON_BN_CLICKED(IDC_CROP_RADIO, OnCropRadio)
    ON_BN_CLICKED(IDC_SPLIT_GRID2, OnGrid2)
    ON_BN_CLICKED(IDC_SPLIT_GRID3, OnGrid3)
    ON_BN_CLICKED(IDC_SPLIT_GRID4, OnGrid4)
    ON_BN_CLICKED(IDC_SPLIT_TO_COMBINE, OnToCombine)
    ON_BN_CLICKED(IDC_SPLIT_CROP, OnCrop)
    ON_BN_CLICKED(IDC_SPLIT_RESET, OnReset)
    ON_CBN_SELCHANGE(IDC_SPLIT_RATIO, OnRatio)
    ON_EN_CHANGE(IDC_SPLIT_PIECE_WIDTH, OnPieceEdited)
    ON_EN_CHANGE(IDC_SPLIT_PIECE_HEIGHT, OnPieceEdited)
    ON_EN_CHANGE(IDC_SPLIT_ROWS, OnCountEdited)
    ON_EN_CHANGE(IDC_SPLIT_COLUMNS, OnCountEdited)
    ON_MESSAGE(WM_KQ_VALUE_SETTLED, OnValueSettled)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogBarSplit::CDialogBarSplit()
{
    // Read before the window exists; the counts are held to the picture later, once SetPictureSize
    // supplies one.
    m_rows = ReadCount(L"Rows");
    m_columns = ReadCount(L"Columns");
}

CDialogBarSplit::~CDialogBarSplit() = default;

int CDialogBarSplit::ReadCount(const wchar_t* entry)
{
    CWinApp* app = AfxGetApp();
    // Without an application object, or with no stored entry, a count is 3; any stored value is
    // clamped to 1 to 100.
    const int value = app ? static_cast<int>(app->GetProfileInt(kSection, entry, 3)) : 3;
    return std::clamp(value, 1, 100);
}

void CDialogBarSplit::OnDestroy()
{
    // Saves the counts while the bar still holds them, before the base class destroys the window.
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSection, L"Rows", m_rows);
        app->WriteProfileInt(kSection, L"Columns", m_columns);
    }
    CZVDialogBar::OnDestroy();
}

void CDialogBarSplit::DoDataExchange(CDataExchange* pDX)
{
    CZVDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPLIT_PIECE_WIDTH, m_editPieceWidth);
    DDX_Control(pDX, IDC_SPLIT_PIECE_HEIGHT, m_editPieceHeight);
    DDX_Control(pDX, IDC_SPLIT_ROWS, m_editRows);
    DDX_Control(pDX, IDC_SPLIT_COLUMNS, m_editColumns);
    DDX_Control(pDX, IDC_SPLIT_ROWS_SPIN, m_spinRows);
    DDX_Control(pDX, IDC_SPLIT_COLUMNS_SPIN, m_spinColumns);
    DDX_Control(pDX, IDC_CROP_WIDTH, m_editCropWidth);
    DDX_Control(pDX, IDC_CROP_HEIGHT, m_editCropHeight);
    DDX_Control(pDX, IDC_SPLIT_RATIO, m_comboRatio);
    DDX_Control(pDX, IDC_SPLIT_GRID2, m_btnGrid2);
    DDX_Control(pDX, IDC_SPLIT_GRID3, m_btnGrid3);
    DDX_Control(pDX, IDC_SPLIT_GRID4, m_btnGrid4);
    DDX_Control(pDX, IDC_SPLIT_TO_COMBINE, m_btnToCombine);
    DDX_Control(pDX, IDC_SPLIT_CROP, m_btnCrop);
    DDX_Control(pDX, IDC_SPLIT_RESET, m_btnReset);
    KQ_DDX_Text(pDX, IDC_SPLIT_PIECE_WIDTH, m_pieceWidth);
    KQ_DDX_Text(pDX, IDC_SPLIT_PIECE_HEIGHT, m_pieceHeight);
    KQ_DDX_Text(pDX, IDC_CROP_WIDTH, m_cropWidth);
    KQ_DDX_Text(pDX, IDC_CROP_HEIGHT, m_cropHeight);
    KQ_DDX_Text(pDX, IDC_SPLIT_ROWS, m_rows);
    KQ_DDX_Text(pDX, IDC_SPLIT_COLUMNS, m_columns);
}

BOOL CDialogBarSplit::OnInitDialog()
{
    CZVDialogBar::OnInitDialog();
    // The members take their controls first; the skin then takes the rest.
    UpdateData(FALSE);
    EnableVisualManagerStyle(TRUE);
    for (const ButtonPicture& b : kButtonPictures) {
        CBCGPToolBarImages picture;
        picture.SetImageSize(CSize(16, 16));
        // Only a control that DDX made a permanent CBCGPButton gets a picture, and only if its
        // bitmap loads.
        auto* button = DYNAMIC_DOWNCAST(CBCGPButton, CWnd::FromHandlePermanent(GetDlgItem(b.control)->GetSafeHwnd()));
        if (button && picture.Load(b.picture))
            button->SetImage(picture.ExtractIcon(0), TRUE);
    }
    UpdateTexts();
    // The split radio starts checked, matching the default m_splitMode of 1.
    CheckRadioButton(IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_SPLIT_RADIO);
    for (CKQNumSpinCtrl* spin : {&m_spinRows, &m_spinColumns}) {
        spin->SetDecimalPlaces(0);
        spin->m_bNotifyParent = TRUE;
    }
    // Ranges are set before the positions so SetPos lands inside them; without a picture they run
    // to 100.
    UpdateSpinRanges();
    m_spinRows.SetPos(m_rows);
    m_spinColumns.SetPos(m_columns);
    for (CKQNumEdit* edit : NumberBoxes())
        edit->m_bNotifyParent = TRUE;
    // Quiet so that filling the boxes raises no OnCountEdited or OnPieceEdited against
    // half-written values.
    m_quiet = true;
    UpdateData(FALSE);
    m_quiet = false;
    ShowSplitLayout();
    // Pushes the starting grid to the view, if one is already set.
    ApplySplit();
    return TRUE;
}

void CDialogBarSplit::UpdateSpinRanges()
{
    // Never more rows or columns than the picture has pixels: no piece below one pixel.
    const int maxRows = m_pictureHeight > 0 ? MaxGridCount(m_pictureHeight) : 100;
    const int maxColumns = m_pictureWidth > 0 ? MaxGridCount(m_pictureWidth) : 100;
    // SetPictureSize can run before the bar's window exists, so each control is checked first.
    if (m_spinRows.m_hWnd) {
        m_spinRows.SetRangeAndDelta(1, maxRows, 1);
        m_editRows.SetMinMax(1, maxRows);
    }
    if (m_spinColumns.m_hWnd) {
        m_spinColumns.SetRangeAndDelta(1, maxColumns, 1);
        m_editColumns.SetMinMax(1, maxColumns);
    }
}

void CDialogBarSplit::UpdateTexts()
{
    if (!m_hWnd)
        return;
    for (const Caption& c : kCaptions)
        SetDlgItemText(c.id, TranslateString(c.text));
    SetDlgItemText(IDC_SPLIT_GRID2, L"2\u00D72");
    SetDlgItemText(IDC_SPLIT_GRID3, L"3\u00D73");
    SetDlgItemText(IDC_SPLIT_GRID4, L"4\u00D74");
    // The chosen ratio survives the rebuild; with none chosen the first ratio is selected.
    const int kept = m_comboRatio.GetCurSel();
    m_comboRatio.ResetContent();
    int count = 0;
    const CropRatio* ratios = CropRatios(count);
    for (int i = 0; i < count; ++i)
        m_comboRatio.AddString(ratios[i].translated ? CString(TranslateString(ratios[i].text)) : CString(ratios[i].text));
    m_comboRatio.SetCurSel(kept < 0 ? 0 : kept);
    // Refitted after every text change, since control widths follow the translated words.
    FitCaptions();
}

void CDialogBarSplit::FitCaptions()
{
    // Template positions are taken once; every later fit starts from them, so repeated fits never
    // add shift on top of shift.
    if (m_home.empty()) {
        // The template's places, taken once: every fit starts from them.
        auto remember = [&](int id) {
            if (CWnd* item = GetDlgItem(id)) {
                CRect r;
                item->GetWindowRect(&r);
                ScreenToClient(&r);
                m_home[id] = r;
            }
        };
        for (int id : kSplitRow)
            remember(id);
        for (int id : kCropRow)
            remember(id);
        remember(IDC_SPLIT_GROUP);
    }
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // Room for a radio button's glyph plus 8 pixels before its text.
    const int check = ::GetSystemMetrics(SM_CXMENUCHECK) + 8;
    // Where the bar is narrower than a row (a larger display scale, longer words), the row goes on
    // in a second one under its fields, whole fields and buttons at a time.
    CRect pitch(0, 0, 4, 16);
    ::MapDialogRect(m_hWnd, &pitch);
    // Before the group's place is known, the group's left edge counts as 0.
    const int groupLeft = m_home.count(IDC_SPLIT_GROUP) ? m_home[IDC_SPLIT_GROUP].left : 0;
    // The right edge a row may reach: the fitted width less the group's left and a 4-dialog-unit
    // margin. Before docking it is 0 and no row wraps.
    const int limit = m_fitWidth > 0 ? m_fitWidth - groupLeft - pitch.Width() : 0;
    int right = 0;
    int rows = 1;
    // First pass: each control is widened to its text and every later one moves right by the
    // growth. Second pass: units are placed, wrapping to a new line when past the limit.
    auto fit = [&](const int* row, size_t count) {
        struct Place {
            CWnd* item;
            CRect r;
            bool starts;   // a label or a button: a field or a button begins here
        };
        std::vector<Place> places;
        int shift = 0;
        for (size_t i = 0; i < count; ++i) {
            CWnd* item = GetDlgItem(row[i]);
            if (!item || !m_home.count(row[i]))
                continue;
            CRect r = m_home[row[i]];
            r.OffsetRect(shift, 0);
            CString text;
            item->GetWindowText(text);
            // Edits, combos and spins need 0, so they keep their template width and only move.
            int need = 0;
            wchar_t cls[16] = {};
            ::GetClassNameW(item->m_hWnd, cls, 16);
            const LONG style = item->GetStyle() & BS_TYPEMASK;
            const bool label = _wcsicmp(cls, L"Static") == 0;
            const bool button = _wcsicmp(cls, L"Button") == 0;
            if (label) {
                need = dc.GetTextExtent(text).cx + 2;
            } else if (button && (style == BS_AUTORADIOBUTTON || style == BS_RADIOBUTTON)) {
                need = dc.GetTextExtent(text).cx + check;
            } else if (button) {
                auto* picture = DYNAMIC_DOWNCAST(CBCGPButton, CWnd::FromHandlePermanent(item->m_hWnd));
                const int pictureWidth = picture && picture->HasImage() ? picture->GetImageSize().cx + 6 : 0;
                // A push button needs its text, its picture plus 6 pixels, and 14 pixels of
                // padding.
                need = dc.GetTextExtent(text).cx + pictureWidth + 14;
            }
            // Controls only grow: a label 40 pixels wide whose text needs 55 becomes 55, and every
            // later control in the row moves 15 pixels right.
            if (need > r.Width()) {
                shift += need - r.Width();
                r.right = r.left + need;
            }
            places.push_back({item, r, label || button});
        }
        // The fields after the two radio buttons wrap; each starts where the first of them does.
        const int wrapLeft = places.size() > 2 ? places[2].r.left : 0;
        int dx = 0, dy = 0, used = 1;
        // A unit is a label or button with the non-starting fields after it, such as the "Rows"
        // label with its edit and spin, so they always wrap together.
        for (size_t i = 0; i < places.size();) {
            size_t end = i + 1;
            while (end < places.size() && !places[end].starts)
                ++end;
            int unitRight = 0;
            for (size_t k = i; k < end; ++k)
                unitRight = std::max(unitRight, static_cast<int>(places[k].r.right));
            // Wraps only after the radios, only when a limit exists and the unit's right edge
            // passes it, and never for a unit already starting at the wrap column, which would
            // only push it down again. With limit 784 and a unit ending at 820, the unit moves to
            // wrapLeft one pitch lower.
            if (limit > 0 && i > 2 && unitRight + dx > limit && places[i].r.left + dx > wrapLeft) {
                // dx and dy are kept for the rest of the row, so later units follow on the new
                // line.
                dx = wrapLeft - places[i].r.left;
                dy += pitch.Height();
                ++used;
            }
            for (size_t k = i; k < end; ++k) {
                CRect r = places[k].r;
                r.OffsetRect(dx, dy);
                places[k].item->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                right = std::max(right, static_cast<int>(r.right));
            }
            i = end;
        }
        // The taller of the two layouts decides how many lines the bar needs.
        rows = std::max(rows, used);
    };
    fit(kSplitRow, std::size(kSplitRow));
    fit(kCropRow, std::size(kCropRow));
    m_rowCount = rows;
    if (CWnd* group = GetDlgItem(IDC_SPLIT_GROUP); group && m_home.count(IDC_SPLIT_GROUP)) {
        CRect r = m_home[IDC_SPLIT_GROUP];
        // The group box reaches at least 8 pixels past the rightmost control, but when docked
        // never past the fitted width.
        r.right = std::max(r.right, static_cast<LONG>(right + 8));
        if (limit > 0)
            r.right = std::min(r.right, static_cast<LONG>(m_fitWidth - groupLeft));
        // The group box grows down by one pitch for each added line.
        r.bottom += (rows - 1) * pitch.Height();
        group->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (old)
        dc.SelectObject(old);
}

CSize CDialogBarSplit::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // Docked at the top or bottom the bar spans its frame: its rows are fitted to that width,
    // and it is as high as they need.
    if (m_hWnd && bHorz && m_pDockSite && m_pDockSite->m_hWnd && !IsFloating()) {
        CRect site, window, client;
        m_pDockSite->GetClientRect(&site);
        GetWindowRect(&window);
        GetClientRect(&client);
        // The usable width is the dock site's client width less the bar's own borders.
        const int width = site.Width() - (window.Width() - client.Width());
        // Refitted only when the width really changes, so repeated layout calls do not move the
        // controls again.
        if (width > 0 && width != m_fitWidth) {
            m_fitWidth = width;
            FitCaptions();
        }
        CRect pitch(0, 0, 0, 16);
        ::MapDialogRect(m_hWnd, &pitch);
        // The docked height is the default height plus 16 dialog units for each extra line.
        m_sizeDocked.cy = m_sizeDefault.cy + (m_rowCount - 1) * pitch.Height();
    }
    return CZVDialogBar::CalcFixedLayout(bStretch, bHorz);
}

// Ids with no control are skipped.
void CDialogBarSplit::ShowControls(const int* ids, size_t count, bool show)
{
    for (size_t i = 0; i < count; ++i)
        if (CWnd* item = GetDlgItem(ids[i]))
            item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDialogBarSplit::ComputePieceSize()
{
    // Without a picture the counts stay as chosen (and as the profile keeps them): they are held
    // to the picture only once there is one.
    if (m_pictureWidth <= 0 || m_pictureHeight <= 0) {
        m_rows = std::clamp(m_rows, 1, 100);
        m_columns = std::clamp(m_columns, 1, 100);
        m_pieceWidth = m_pieceHeight = 0;
        m_pieceWidthF = m_pieceHeightF = 0;
        return;
    }
    // The grid may change the counts, holding them to the picture, so the counts are read back
    // along with the sizes.
    const SplitPieceSize s = PieceSizeOfGrid(m_pictureWidth, m_pictureHeight, m_rows, m_columns);
    m_rows = s.rows;
    m_columns = s.columns;
    m_pieceWidth = static_cast<unsigned>(s.width);
    m_pieceHeight = static_cast<unsigned>(s.height);
    m_pieceWidthF = s.exactWidth;
    m_pieceHeightF = s.exactHeight;
}

void CDialogBarSplit::ShowSplitLayout()
{
    if (!m_hWnd)
        return;
    // Typed values are read first, so the piece size follows what the boxes show.
    UpdateData(TRUE);
    ShowControls(kCropControls, std::size(kCropControls), false);
    ShowControls(kSplitControls, std::size(kSplitControls), true);
    ComputePieceSize();
    // The computed counts and sizes are written back quietly, without re-entering the edit
    // handlers.
    m_quiet = true;
    UpdateData(FALSE);
    m_quiet = false;
}

void CDialogBarSplit::ApplySplit()
{
    if (!m_view)
        return;
    SplitPieceSize size;
    size.width = static_cast<int>(m_pieceWidth);
    size.height = static_cast<int>(m_pieceHeight);
    size.exactWidth = m_pieceWidthF;
    size.exactHeight = m_pieceHeightF;
    // The view gets a cell size derived from the integer and exact piece sizes, after any crop
    // rectangle is dropped and split mode is switched on.
    const SplitGridCell cell = ViewGridCell(size);
    m_view->ClearCropRect();
    m_view->SetSplitMode(true);
    m_view->SetPieceSize(cell.width, cell.height);
}

void CDialogBarSplit::EnterSplitMode()
{
    CheckRadioButton(IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_SPLIT_RADIO);
    m_splitMode = 1;
    ShowSplitLayout();
    ApplySplit();
    if (m_view)
        m_view->UpdatePreview();
    if (m_host)
        m_host->SetModeTitle(TranslateString(L"Split"));
}

void CDialogBarSplit::EnterCropMode()
{
    CheckRadioButton(IDC_SPLIT_RADIO, IDC_CROP_RADIO, IDC_CROP_RADIO);
    // 0 marks crop mode for SetPictureSize and OnValueSettled.
    m_splitMode = 0;
    ShowCropLayout();
    if (m_host)
        m_host->SetModeTitle(TranslateString(L"Crop"));
}

void CDialogBarSplit::ShowCropLayout()
{
    if (!m_hWnd)
        return;
    UpdateData(TRUE);
    ShowControls(kSplitControls, std::size(kSplitControls), false);
    ShowControls(kCropControls, std::size(kCropControls), true);
    // A picture that came from a file, as it is shown or handed back changed, can go back to it.
    GetDlgItem(IDC_SPLIT_RESET)->EnableWindow(m_view && !m_view->pictureOrigin.IsEmpty());
    if (m_view) {
        // The piece size is handed to the view before split mode is turned off.
        m_view->SetPieceSize(static_cast<float>(m_pieceWidth), static_cast<float>(m_pieceHeight));
        m_view->SetSplitMode(false);
    }
}

void CDialogBarSplit::QuickGrid(int n)
{
    if (m_rows == n && m_columns == n)
        return;
    // The counts are written quietly, then ShowSplitLayout reads them back and computes the
    // pieces.
    m_rows = m_columns = n;
    m_quiet = true;
    UpdateData(FALSE);
    m_quiet = false;
    ShowSplitLayout();
    ApplySplit();
    if (m_view)
        m_view->UpdatePreview();
}

void CDialogBarSplit::SetPictureSize(int width, int height)
{
    m_pictureWidth = width;
    m_pictureHeight = height;
    // Ranges always follow the picture; the grid is recomputed only in split mode once the window
    // exists.
    UpdateSpinRanges();
    if (m_splitMode && m_hWnd) {
        ShowSplitLayout();
        ApplySplit();
    }
}

void CDialogBarSplit::SetCropSize(int width, int height)
{
    // Negative sizes are stored as 0.
    m_cropWidth = static_cast<unsigned>(std::max(0, width));
    m_cropHeight = static_cast<unsigned>(std::max(0, height));
    if (!m_hWnd)
        return;
    // Quiet while the crop boxes are written, so the change does not read back as typing.
    m_quiet = true;
    SetDlgItemInt(IDC_CROP_WIDTH, m_cropWidth, FALSE);
    SetDlgItemInt(IDC_CROP_HEIGHT, m_cropHeight, FALSE);
    m_quiet = false;
}

void CDialogBarSplit::ChooseRatio(int item)
{
    int count = 0;
    const CropRatio* ratios = CropRatios(count);
    // An index outside the ratio list is ignored.
    if (item < 0 || item >= count)
        return;
    float aspect = ratios[item].aspect;
    if (item == kCropAssign) {
        unsigned width = 0, height = 0;
        ISplitBarHost* host = m_host ? m_host : &m_defaultHost;
        if (!host->AskRatio(width, height) || !AssignedAspect(width, height, aspect)) {
            // A cancelled dialog or a rejected width and height leaves both the choice and
            // m_aspect unchanged.
            m_comboRatio.SetCurSel(m_ratio);   // the aspect in force stays
            return;
        }
    }
    m_ratio = item;
    m_comboRatio.SetCurSel(item);
    m_aspect = aspect;
    if (m_view)
        m_view->SetCropAspect(aspect);
}

void CDialogBarSplit::OnSplitRadio() { EnterSplitMode(); }
void CDialogBarSplit::OnCropRadio() { EnterCropMode(); }
void CDialogBarSplit::OnGrid2() { QuickGrid(2); }
void CDialogBarSplit::OnGrid3() { QuickGrid(3); }
void CDialogBarSplit::OnGrid4() { QuickGrid(4); }

void CDialogBarSplit::OnToCombine()
{
    if (m_host)
        m_host->ExportToCombine();
}

void CDialogBarSplit::OnCrop()
{
    if (m_view)
        m_view->ApplyCrop();
}

void CDialogBarSplit::OnReset()
{
    // Reset needs a loaded picture and a file it came from; otherwise no question is asked.
    if (!m_view || m_view->doc.layers.layers.empty() || m_view->pictureOrigin.IsEmpty())
        return;
    ISplitBarHost* host = m_host ? m_host : &m_defaultHost;
    if (!host->AskReset())
        return;
    const CStringW path = m_view->pictureOrigin;
    // The host reopens the file when there is one; otherwise the view reopens it itself.
    if (m_host)
        m_host->OpenPicture(path);
    else
        m_view->OpenPicture(path);
}

void CDialogBarSplit::OnRatio()
{
    ChooseRatio(m_comboRatio.GetCurSel());
    // Redraws the view without erasing, so the new aspect shows at once.
    if (m_view)
        m_view->Invalidate(FALSE);
}

void CDialogBarSplit::OnPieceEdited()
{
    if (m_quiet || !m_hWnd)
        return;
    UpdateData(TRUE);
    // The grid takes the typed size exactly; 0 would draw no grid and cut nothing.
    SplitPieceSize s = PieceSizeTyped(SplitPieceSize{}, static_cast<int>(m_pieceWidth), static_cast<int>(m_pieceHeight));
    // Only the exact sizes are set here; the whole-pixel sizes already came from UpdateData.
    m_pieceWidthF = s.exactWidth;
    m_pieceHeightF = s.exactHeight;
}

void CDialogBarSplit::OnCountEdited()
{
    if (m_quiet || !m_hWnd)
        return;
    UpdateData(TRUE);
    // The counts are held to the picture and the pieces are recomputed from them.
    ComputePieceSize();
    // The piece size in force shows at once, so that a settle reads it back rather than the old
    // one; the count being typed keeps its text.
    const bool quiet = m_quiet;
    m_quiet = true;
    SetDlgItemInt(IDC_SPLIT_PIECE_WIDTH, m_pieceWidth, FALSE);
    SetDlgItemInt(IDC_SPLIT_PIECE_HEIGHT, m_pieceHeight, FALSE);
    m_quiet = quiet;
}

std::array<CKQNumEdit*, 6> CDialogBarSplit::NumberBoxes()
{
    // This order is the one SettleTyping and OnValueSettled walk.
    return {&m_editPieceWidth, &m_editPieceHeight, &m_editRows, &m_editColumns, &m_editCropWidth, &m_editCropHeight};
}

void CDialogBarSplit::SettleTyping()
{
    if (!m_hWnd)
        return;
    bool typing = false;
    for (CKQNumEdit* edit : NumberBoxes())
        typing = edit->SettleNow() || typing;
    if (typing)
        OnValueSettled(0, 0);
}

LRESULT CDialogBarSplit::OnValueSettled(WPARAM, LPARAM)
{
    if (!m_hWnd)
        return 0;
    // A box still being typed in keeps its text: reading it half typed (or emptied) and showing
    // the values in force would put the old number under the user's next key. Its own settle
    // comes later and reads every box then.
    for (const CKQNumEdit* edit : NumberBoxes())
        if (edit->IsSettling())
            return 0;
    // An emptied box shows the value in force again below; a box left holding no whole number
    // ("2.", "-") is named, rather than the sizes staying as they were without a word.
    bool emptied = false;
    // Only visible boxes count, so the hidden layout's boxes never force a plain read.
    for (const CKQNumEdit* edit : NumberBoxes())
        emptied = emptied || (edit->IsWindowVisible() && edit->GetWindowTextLength() == 0);
    if (emptied)
        UpdateData(TRUE);
    else if (!KQ_UpdateDataOrSay(this, TranslateString(m_splitMode ? L"Split" : L"Crop")))
        return 0;
    if (!m_splitMode) {
        // Typed crop sizes only resize an existing crop rectangle.
        if (m_view && m_view->HasCropRect())
            m_view->ResizeCropRect(static_cast<int>(m_cropWidth), static_cast<int>(m_cropHeight));
    } else {
        // Counts outside 1 to the picture's pixels come back into it, with their piece size.
        const SplitPieceSize held = PieceSizeOfGrid(m_pictureWidth, m_pictureHeight, m_rows, m_columns);
        if (held.rows != m_rows || held.columns != m_columns)
            ComputePieceSize();
        // Typed sizes below 1 read as 1; the edits show what is in force.
        if (m_pieceWidthF != 0) {
            m_pieceWidth = std::max(1u, m_pieceWidth);
            m_pieceHeight = std::max(1u, m_pieceHeight);
        }
        // The sizes in force are written back quietly, then the grid goes to the view.
        m_quiet = true;
        UpdateData(FALSE);
        m_quiet = false;
        ApplySplit();
    }
    if (m_view)
        m_view->UpdatePreview();
    return 0;
}
